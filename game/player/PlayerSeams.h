#pragma once
// Where the flight control calls into parts of the game that come later: the
// magnet (on the planes) fills these in when it exists. Until then, and in
// tests that leave them empty, the call does nothing.

namespace game {

struct PlayerSeams {
  // Ends the magnet mode on Magnet.instance (its StopMagnet).
  static inline void (*stopMagnet)() = nullptr;

  static void StopMagnet() {
    if (stopMagnet) stopMagnet();
  }
};

}  // namespace game
