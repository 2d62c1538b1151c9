#pragma once
// Where the shop reports its achievements and its purchases. The game-services
// layer and the sound desk fill these in when they exist; until then (and in
// tests that do not set them) a purchase unlocks nothing, sounds nothing and
// still goes through.

namespace game {

struct ShopSeams {
  // Unlocks the achievement named by its constant, e.g. "achievement_big_spender".
  static inline void (*unlockAchievement)(const char* constantName) = nullptr;

  // A purchase went through (a colour, a texture, a plane or a sky): its chime.
  static inline void (*purchased)() = nullptr;

  static void Unlock(const char* constantName) {
    if (unlockAchievement) unlockAchievement(constantName);
  }
  static void Purchased() {
    if (purchased) purchased();
  }
};

}  // namespace game
