/*
 * Runs the end-of-run display as a routine that is started afresh each time the panel is enabled.
 * OnEnable reads the stored best first, because Display compares the run's score with it, saves
 * and reports a new one, and only then waits before showing the best. The score in GameManager is
 * zeroed as the last step, after it has been read and shown.
 */
#include "game/menus/DistanceEnabler.h"

#include <cstdint>
#include <cstdio>

#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/services/GameServiceIds.h"
#include "game/services/PlayServices.h"
#include "game/shop/SaveKeys.h"

namespace game {

namespace {

void Show(engine::Text* t, bool shown) {
  if (t) t->Object().SetActive(shown);
}

}  // namespace

void DistanceEnabler::OnEnable() {
  const engine::SettingsStore* store = GetWorld().services.settings;
  // With no stored key BestDistance keeps the value it had, and a false hasBest_ makes Display
  // save the score even when it is not higher.
  hasBest_ = store && store->HasKey(SaveKeys::kBestDistance);
  if (hasBest_) BestDistance = store->GetFloat(SaveKeys::kBestDistance);
  StopRoutine(DistanceRoutine);
  DistanceRoutine = StartRoutine(Display());
}

void DistanceEnabler::OnDisable() {
  // Going away with its panel: the labels (children) are already gone.
  if (Object().PendingDestroy()) return;
  Show(DistanceLabel, false);
  Show(DistanceText, false);
  if (NewBestBadge) NewBestBadge->SetActive(false);
}

engine::Routine DistanceEnabler::Display() {
  GameManager* gm = GameManager::ManagerInstance;
  const int score = gm ? gm->Score : 0;
  if (DistanceLabel) {
    Show(DistanceLabel, true);
    DistanceLabel->SetInt(score);
  }
  // Strictly greater: with a stored best of 120, a run of 120 saves nothing and raises no badge,
  // while 121 does both.
  const bool newBest = BestDistance < float(score);
  if (NewBestBadge) NewBestBadge->SetActive(newBest);
  if (newBest && NewBestAnimator) NewBestAnimator->Play(kNewBestState);
  if (newBest || !hasBest_) {
    BestDistance = float(score);
    if (engine::SettingsStore* store = GetWorld().services.settings) {
      store->SetFloat(SaveKeys::kBestDistance, BestDistance);
      store->Save();
    }
    // A failed report is the client's to log; the best is kept either way.
    if (PlayServices* ps = PlayServices::instance)
      ps->AddScoreToLeaderboard(GameServiceIds::leaderboard_score_leaderboard,
                                int64_t(BestDistance));
  }
  co_await Wait(kBestDelay);
  if (DistanceText) {
    Show(DistanceText, true);
    char line[32];
    std::snprintf(line, sizeof line, "Best %lld", static_cast<long long>(BestDistance));
    DistanceText->SetText(line);
  }
  // The manager is looked up again because the one found before the wait may be gone by now.
  if (GameManager* now = GameManager::ManagerInstance) now->Score = 0;
}

void DistanceEnabler::Reflect(engine::Reflector& r) {
  r.Field("DistanceText", DistanceText);
  r.Field("DistanceLabel", DistanceLabel);
  r.Field("DistanceRoutine", DistanceRoutine);
  r.Field("BestDistance", BestDistance);
  r.Field("NewBestBadge", NewBestBadge);
  r.Field("NewBestAnimator", NewBestAnimator);
}

}  // namespace game
