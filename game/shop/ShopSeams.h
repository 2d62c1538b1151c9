#pragma once
// Where the shop reports its achievements. The game-services layer fills this
// in when it exists; until then (and in tests that do not set it) a purchase
// unlocks nothing and still goes through.

namespace game {

struct ShopSeams {
  // Unlocks the achievement named by its constant, e.g. "achievement_big_spender".
  static inline void (*unlockAchievement)(const char* constantName) = nullptr;

  static void Unlock(const char* constantName) {
    if (unlockAchievement) unlockAchievement(constantName);
  }
};

}  // namespace game
