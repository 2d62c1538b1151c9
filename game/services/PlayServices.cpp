/*
 * Passes sign-in, scores and unlocks on to the client in the world's services, fetching it anew
 * for each call and doing nothing when there is none. Code elsewhere reaches the component through
 * instance, or through UnlockNamed, which turns a constant's name into its current identifier and
 * then takes the ordinary unlock path. The Show operations only open panels.
 */
#include "game/services/PlayServices.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/services/AchievementsScreen.h"
#include "game/services/GameServiceIds.h"
#include "game/services/LeaderboardScreen.h"

namespace game {

// Null before OnCreate and after OnDestroy, so users must test it first, as Rate::Yes does.
PlayServices* PlayServices::instance = nullptr;

void PlayServices::OnCreate() {
  instance = this;
}

void PlayServices::OnDestroy() {
  // Only the current holder clears the pointer. If a newer component has already taken over,
  // destroying the older one leaves the newer in place.
  if (instance == this) instance = nullptr;
}

void PlayServices::OnStart() {
  // The client is activated before SignIn authenticates with it.
  if (engine::GameServices* client = GetWorld().services.gameServices) client->Activate(true);
  SignIn();
}

void PlayServices::SignIn() {
  if (engine::GameServices* client = GetWorld().services.gameServices) client->Authenticate();
}

void PlayServices::AddScoreToLeaderboard(const std::string& leaderboardID, int64_t score) {
  if (engine::GameServices* client = GetWorld().services.gameServices)
    client->ReportScore(leaderboardID, score);
}

void PlayServices::UnlockNamed(const char* constantName) {
  if (!instance || !constantName) return;
  for (size_t i = 0; i < GameServiceIds::kCount; ++i) {
    // Compares the text, not the pointer. "achievement_critique" matches at index 14, and
    // Value(14) supplies the identifier configured for it.
    if (GameServiceIds::kNames[i] == constantName) {
      instance->UnlockAchievement(GameServiceIds::Value(i));
      return;
    }
  }
  // Reached only with a live instance; without one the call has already returned and a misspelt
  // name is not logged.
  engine::Log::Error(std::string("unknown achievement constant ") + constantName);
}

void PlayServices::UnlockAchievement(const std::string& AchievementID) {
  if (engine::GameServices* client = GetWorld().services.gameServices)
    client->ReportProgress(AchievementID, 100.0);
}

void PlayServices::ShowLeaderboardUI() {
  if (LeaderboardUI) LeaderboardUI->Open();
}

void PlayServices::ShowAchievementsUI() {
  if (AchievementsUI) AchievementsUI->Open();
}

void PlayServices::Reflect(engine::Reflector& r) {
  r.Field("LeaderboardUI", LeaderboardUI);
  r.Field("AchievementsUI", AchievementsUI);
  r.Field("instance", instance);
  r.Op("SignIn", this, &PlayServices::SignIn);
  r.Op("AddScoreToLeaderboard", this, &PlayServices::AddScoreToLeaderboard);
  r.Op("UnlockAchievement", this, &PlayServices::UnlockAchievement);
  r.Op("ShowLeaderboardUI", this, &PlayServices::ShowLeaderboardUI);
  r.Op("ShowAchievementsUI", this, &PlayServices::ShowAchievementsUI);
}

}  // namespace game
