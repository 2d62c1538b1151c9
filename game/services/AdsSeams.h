#pragma once
// Where the advertisements and the continue offer call into parts of the game
// that are built elsewhere: the game services (achievements) and the
// game-over panel. Whoever builds those fills these in; until then, and in
// tests that leave them empty, the call does nothing.

namespace game {

struct AdsSeams {
  // Unlocks an achievement by its constant's name ("achievement_do_you_feel_lucky").
  static inline void (*unlockAchievement)(const char* constantName) = nullptr;
  // Opens the game-over panel at once (the player declined the continue).
  static inline void (*showGameOver)() = nullptr;

  static void UnlockAchievement(const char* constantName) {
    if (unlockAchievement) unlockAchievement(constantName);
  }
};

}  // namespace game
