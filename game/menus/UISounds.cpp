/*
 * Plays the click and purchase sounds as one-shots on a shared source, skipping a sound whose
 * source or clip is unset. Clicks arrive through the input's listener, which OnCreate installs and
 * OnDestroy clears.
 */
#include "game/menus/UISounds.h"

#include "engine/Input.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/menus/Vibration.h"

namespace game {

UISounds* UISounds::instance = nullptr;

void UISounds::OnCreate() {
  instance = this;
  // A lambda holding one pointer: stored in place, so a click allocates nothing.
  GetWorld().GetInput().SetClickListener([this](engine::Button&) { PlayClick(); });
}

void UISounds::OnDestroy() {
  if (instance == this) instance = nullptr;
  // The listener captured this, so it must not outlive the component.
  GetWorld().GetInput().SetClickListener(nullptr);
}

void UISounds::PlayClick() {
  if (UISource && Click) UISource->PlayOneShot(Click);
}

void UISounds::Purchased() {
  if (UISource && Purchase) UISource->PlayOneShot(Purchase);
  // Outside the sound check, so a purchase without a chime can still be felt.
  vibration::Pulse(GetWorld(), vibration::kPurchaseMs);
}

void UISounds::Reflect(engine::Reflector& r) {
  r.Field("UISource", UISource);
  r.Field("Click", Click);
  r.Field("Purchase", Purchase);
  r.Field("instance", instance);
  r.Op("PlayClick", this, &UISounds::PlayClick);
  r.Op("Purchased", this, &UISounds::Purchased);
}

}  // namespace game
