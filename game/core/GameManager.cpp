/*
 * Registers the shared run state, loads its saved part and exposes it by name to the reflector.
 * Creation publishes the instance, and start then sets the tower's speed and reads the settings
 * store. The other components find the state through ManagerInstance, so it has to be looked up
 * again when it was still null at their own start.
 */
#include "game/core/GameManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/shop/SaveKeys.h"

namespace game {

GameManager* GameManager::ManagerInstance = nullptr;

// A later manager simply takes the place of an earlier one here.
void GameManager::OnCreate() {
  ManagerInstance = this;
}

void GameManager::OnStart() {
  // Set before loading, so the tower moves even when there is no settings store.
  CylinderSpeed = kNormalCylinderSpeed;
  LoadData();
}

// Clears the pointer only if it still names this object; otherwise destroying an old manager would
// cut everyone off from its successor.
void GameManager::OnDestroy() {
  if (ManagerInstance == this) ManagerInstance = nullptr;
}

// Without a store, or for a key that is missing, the fields keep what they hold. Calling this
// again replaces the balance in memory with the stored one, so crystals not yet saved would be
// lost.
void GameManager::LoadData() {
  const engine::SettingsStore* store = GetWorld().services.settings;
  if (!store) return;
  // A stored restraint outside 0..13 is damage (no stage writes one); held
  // in range here so that at least one obstacle kind of each family remains.
  if (store->HasKey(SaveKeys::kObstacleRestraint))
    ObstacleRestraint =
        std::clamp(store->GetInt(SaveKeys::kObstacleRestraint), 0, kMaxObstacleRestraint);
  if (store->HasKey(SaveKeys::kCrystals)) {
    TotalCrystalsCollected = store->GetInt(SaveKeys::kCrystals);
    // Nothing takes the balance below 0, so a negative one is damage: it would
    // show as a debt and never buy anything again.
    if (TotalCrystalsCollected < 0) {
      // Logged before the reset so that the message carries the damaged number.
      engine::Log::Error("GameManager: the stored balance " +
                         std::to_string(TotalCrystalsCollected) + " is below 0; starting from 0");
      TotalCrystalsCollected = 0;
    }
  }
}

// The strings are the names the outside sees, so renaming a member need not change them: Respawns_
// is listed as "Respawns".
void GameManager::Reflect(engine::Reflector& r) {
  r.Field("PTextCanvas", PTextCanvas);
  r.Field("Player", Player);
  r.Field("PlusTextAnimator", PlusTextAnimator);
  r.Field("InGameTextAnimator", InGameTextAnimator);
  r.Field("Colors", Colors);
  r.Field("Stage", Stage);
  r.Field("DifficultyTier", DifficultyTier);
  r.Field("MaxObstacles", MaxObstacles);
  r.Field("CrystalsCollected", CrystalsCollected);
  r.Field("TotalCrystalsCollected", TotalCrystalsCollected);
  r.Field("ObstacleRestraint", ObstacleRestraint);
  r.Field("LossCounter", LossCounter);
  r.Field("StageCounter", StageCounter);
  r.Field("ColorIndex", ColorIndex);
  r.Field("Score", Score);
  // Streak picks its band from the value before it adds one: at 2 the call still earns no bonus,
  // at 3 it doubles the multiplier.
  r.Field("ScoreTierCounter", ScoreTierCounter);
  r.Field("ScoreMultiplier", ScoreMultiplier);
  // After a death this falls by 1.5 per second, so from 10 the halt takes about 6.7 seconds.
  r.Field("CylinderSpeed", CylinderSpeed);
  r.Field("CloudSpeed", CloudSpeed);
  r.Field("PlaneOrbitSpeed", PlaneOrbitSpeed);
  r.Field("SunRotation", SunRotation);
  r.Field("StageProgress", StageProgress);
  r.Field("ObstacleRotationSpeed", ObstacleRotationSpeed);
  r.Field("Boost", Boost);
  r.Field("Shield", Shield);
  r.Field("Dead", Dead);
  r.Field("Restart", Restart);
  r.Field("FirstRun", FirstRun);
  r.Field("EarlyRestart", EarlyRestart);
  r.Field("Switch", Switch);
  r.Field("FeverMode", FeverMode);
  r.Field("LightningMode", LightningMode);
  r.Field("Vibrate", Vibrate);
  r.Field("ScoreText", ScoreText);
  r.Field("CrystalsText", CrystalsText);
  r.Field("InGameText", InGameText);
  r.Field("PlusText", PlusText);
  r.Field("FadePanel", FadePanel);
  r.Field("FadeAnimator", FadeAnimator);
  r.Field("GamePanel", GamePanel);
  r.Field("MenuPanel", MenuPanel);
  r.Field("BonusText", BonusText);
  r.Field("Wright", Wright);
  r.Field("LightningAura", LightningAura);
  // A run counts as under way for the cues and streaks only with StartGame set and Demo clear.
  // GameStart changes both, while the respawn sequences set StartGame alone.
  r.Field("StartGame", StartGame);
  r.Field("Demo", Demo);
  r.Field("MarketPlace", MarketPlace);
  r.Field("AudioStatus", AudioStatus);
  r.Field("Continued", Continued);
  r.Field("ContinueInvincibilty", ContinueInvincibilty);
  r.Field("AdsLoaded", AdsLoaded);
  r.Field("Fever", Fever);
  r.Field("RoundsActive", RoundsActive);
  r.Field("BonusRound", BonusRound);
  r.Field("TotalCrystalsSpent", TotalCrystalsSpent);
  r.Field("TempScore", TempScore);
  r.Field("TempSliderValue", TempSliderValue);
  r.Field("StopCylinder", StopCylinder);
  r.Field("StartCylinder", StartCylinder);
  r.Field("ManagerInstance", ManagerInstance);
  r.Field("Respawns", Respawns_);
  r.Field("ContinueRespawns", ContinueRespawns_);

  r.Op("LoadData", this, &GameManager::LoadData);
  r.Op("GameStart", this, &GameManager::GameStart);
  // This and ContinueGameRestart share one handle, so starting either sequence stops the other.
  r.Op("GameRestart", this, &GameManager::GameRestart);
  r.Op("ContinueGameRestart", this, &GameManager::ContinueGameRestart);
  r.Op("GameStop", this, &GameManager::GameStop);
  r.Op("CylinderStopLerp", this, &GameManager::CylinderStopLerp);
  r.Op("Streak", this, &GameManager::Streak);
}

}  // namespace game
