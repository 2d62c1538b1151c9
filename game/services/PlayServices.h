#pragma once
// The game's single link to the game-services client: it signs the player in
// at start-up, submits scores to the leaderboard, unlocks achievements and
// opens the leaderboard and achievement screens. Every report is
// fire-and-forget; nothing that comes back is used.
//
// Our client is local and has no screens of its own, so the game draws them:
// the two screen fields are the in-game panels the Show operations open.

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace game {

class AchievementsScreen;
class LeaderboardScreen;

class PlayServices final : public engine::Component {
  SKY_COMPONENT(PlayServices)
 public:
  LeaderboardScreen* LeaderboardUI = nullptr;
  AchievementsScreen* AchievementsUI = nullptr;

  static PlayServices* instance;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // Signs the local player in; the outcome is not looked at.
  void SignIn();
  void AddScoreToLeaderboard(const std::string& leaderboardID, int64_t score);
  // Reports progress 100, which unlocks it.
  void UnlockAchievement(const std::string& AchievementID);
  // For the seams of parts that name an achievement by its constant's name
  // ("achievement_big_spender"): unlocks it on the live instance, if any.
  static void UnlockNamed(const char* constantName);
  void ShowLeaderboardUI();
  void ShowAchievementsUI();
};

}  // namespace game
