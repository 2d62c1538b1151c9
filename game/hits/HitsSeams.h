#pragma once
// Where the boosts and pick-ups call into parts of the game that live
// elsewhere: the game-services client (achievements) and the stage logic's
// obstacle recolouring. Whoever owns those fills these in; until then, and in
// tests that leave them empty, the call does nothing.

namespace game {

struct HitsSeams {
  // Unlocks an achievement, named by its constant ("achievement_collector_initiate").
  static inline void (*unlockAchievement)(const char* constantName) = nullptr;
  // Repaints the pooled obstacles out of view, 30 % of them in the plane's colour.
  static inline void (*recolourObstacles)() = nullptr;

  static void UnlockAchievement(const char* constantName) {
    if (unlockAchievement) unlockAchievement(constantName);
  }
  static void RecolourObstacles() {
    if (recolourObstacles) recolourObstacles();
  }
};

}  // namespace game
