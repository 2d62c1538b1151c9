/*
 * Counts crystals on trigger contact and keeps two totals, a balance in the game manager and a
 * separate count for achievements. OnStart loads the second from the settings store; CountCrystal
 * raises each up to its limit, stores them and refreshes the on-screen text. Without a game
 * manager nothing is counted.
 */
#include "game/hits/PlaneCrystalCollection.h"

#include <climits>

#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/hits/CrystalCollection.h"
#include "game/core/Seams.h"
#include "game/shop/SaveKeys.h"

namespace game {

void PlaneCrystalCollection::OnStart() {
  if (const engine::SettingsStore* store = GetWorld().services.settings)
    CrystalsForAchievements = store->GetInt(SaveKeys::kCrystalsFA, 0);
}

void PlaneCrystalCollection::OnTriggerEnter(engine::Collider& other) {
  if (!other.Object().CompareTag("Crystal")) return;
  // A crystal counts once, however often it touches the plane before it goes.
  if (auto* crystal = other.Object().GetComponent<CrystalCollection>(); crystal && !crystal->TakeCount())
    return;
  // A tagged object without a CrystalCollection also gets here, and counts on each entry.
  CountCrystal();
}

void PlaneCrystalCollection::CountCrystal() {
  GameManager* gm = GameManager::ManagerInstance;
  if (!gm) return;
  // A balance at the int's end stays there rather than turning negative.
  if (gm->TotalCrystalsCollected < INT_MAX) ++gm->TotalCrystalsCollected;
  engine::SettingsStore* store = GetWorld().services.settings;
  // The test sees the value before the increment: 10000 still passes and becomes 10001, which then
  // stays. The exact match below therefore meets each milestone once on the way up.
  if (CrystalsForAchievements <= kAchievementCountCap) {
    ++CrystalsForAchievements;
    for (const CollectorMilestone& m : kMilestones)
      if (m.crystals == CrystalsForAchievements) Seams::UnlockAchievement(m.achievement);
    if (store) store->SetInt(SaveKeys::kCrystalsFA, CrystalsForAchievements);
  }
  // The balance is written even after the achievement count has stopped, and one Save follows both
  // values.
  if (store) {
    store->SetInt(SaveKeys::kCrystals, gm->TotalCrystalsCollected);
    store->Save();
  }
  if (CrystalsText) CrystalsText->SetInt(gm->TotalCrystalsCollected);
}

void PlaneCrystalCollection::Reflect(engine::Reflector& r) {
  r.Field("CrystalsText", CrystalsText);
  r.Field("CrystalsForAchievements", CrystalsForAchievements);
  r.Op("CountCrystal", this, &PlaneCrystalCollection::CountCrystal);
}

}  // namespace game
