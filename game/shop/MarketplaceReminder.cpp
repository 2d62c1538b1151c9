/*
 * Counts launches in the settings store and, when the count reaches the limit, starts a routine
 * that plays the button's animation several times. OnStart does the counting and owns the restart
 * from zero, while Pressed ends the routine through the handle OnStart kept.
 */
#include "game/shop/MarketplaceReminder.h"

#include <cstdint>

#include "engine/Reflect.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/shop/SaveKeys.h"

namespace game {

void MarketplaceReminder::OnStart() {
  engine::SettingsStore* store = GetWorld().services.settings;
  if (!store) return;
  if (store->HasKey(SaveKeys::kGameStart)) GameStart = store->GetInt(SaveKeys::kGameStart, GameStart);
  // Saturating, so a counter damaged into the int's top cannot wrap negative.
  if (GameStart < INT32_MAX) ++GameStart;
  store->SetInt(SaveKeys::kGameStart, GameStart);
  store->Save();
  // A stored 2 becomes 3, starts the rattle and is saved back as 0. Testing with >= lets a counter
  // that has run past 3 trigger and reset too.
  if (GameStart >= kLaunchesBetweenReminders) {
    // An earlier routine is stopped first, so two never play over each other.
    StopRoutine(Rattle);
    Rattle = StartRoutine(RattleButton());
    GameStart = 0;
    store->SetInt(SaveKeys::kGameStart, 0);
    store->Save();
  }
}

void MarketplaceReminder::Pressed() {
  if (Rattle) StopRoutine(Rattle);
}

engine::Routine MarketplaceReminder::RattleButton() {
  for (int i = 0; i < kRattles; ++i) {
    // The wait falls between rattles only: five plays with four one-second gaps.
    if (i > 0) co_await Wait(kRattleGap);
    if (MarketplaceButtonAnimator) MarketplaceButtonAnimator->Play("MarketplaceButtonRattle");
  }
}

void MarketplaceReminder::Reflect(engine::Reflector& r) {
  r.Field("GameStart", GameStart);
  r.Field("MarketplaceButtonAnimator", MarketplaceButtonAnimator);
  r.Field("Rattle", Rattle);
  r.Op("Pressed", this, &MarketplaceReminder::Pressed);
}

}  // namespace game
