/*
 * Counts launches in the settings store until the player has answered for good, and opens the
 * rating panel when the count reaches kPromptAt.
 */
#include "game/services/Rate.h"

#include <climits>

#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/services/GameServiceIds.h"
#include "game/services/PlayServices.h"
#include "game/shop/PlayerPrefsX.h"

namespace game {

void Rate::OnStart() {
  engine::SettingsStore* store = GetWorld().services.settings;
  if (!store) return;
  Rated = PlayerPrefsX::GetBool(*store, SaveKeys::kRated, Rated);
  if (Rated) return;
  // A count at the top of the int range stays there rather than wrapping
  // round to a fresh count.
  const int stored = store->GetInt(RateKeys::kRateLaunches, GameStart);
  const int n = stored < INT_MAX ? stored + 1 : INT_MAX;
  GameStart = n;
  store->SetInt(RateKeys::kRateLaunches, n);
  store->Save();
  // Equality shows the panel once per count: a stored 4 becomes 5 and opens it, while the next
  // launch makes 6 and does not. The count is saved first, so a prompt left unanswered is not
  // repeated.
  if (n == kPromptAt && RatePanel) RatePanel->SetActive(true);
}

void Rate::Later() {
  // With 0 stored, the next launch counts as 1 and the panel returns on the fifth launch from now.
  GameStart = 0;
  if (engine::SettingsStore* store = GetWorld().services.settings) {
    store->SetInt(RateKeys::kRateLaunches, 0);
    store->Save();
  }
}

void Rate::Never() {
  Rated = true;
  if (engine::SettingsStore* store = GetWorld().services.settings) {
    PlayerPrefsX::SetBool(*store, SaveKeys::kRated, true);
    store->Save();
  }
}

void Rate::Yes() {
  Never();
  if (PlayServices::instance)
    PlayServices::instance->UnlockAchievement(GameServiceIds::achievement_critique);
}

void Rate::Reflect(engine::Reflector& r) {
  r.Field("GameStart", GameStart);
  r.Field("RatePanel", RatePanel);
  r.Field("Rated", Rated);
  r.Op("Later", this, &Rate::Later);
  r.Op("Never", this, &Rate::Never);
  r.Op("Yes", this, &Rate::Yes);
}

}  // namespace game
