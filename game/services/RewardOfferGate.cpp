/*
 * Copies the inverse of TimerObject's own active flag to Offer, frame by frame.
 */
#include "game/services/RewardOfferGate.h"

#include "engine/GameObject.h"
#include "engine/Reflect.h"

namespace game {

void RewardOfferGate::OnFrame() {
  if (!Offer || !TimerObject) return;
  const bool shown = !TimerObject->ActiveSelf();
  // Calls SetActive only on a change.
  if (Offer->ActiveSelf() != shown) Offer->SetActive(shown);
}

void RewardOfferGate::Reflect(engine::Reflector& r) {
  r.Field("Offer", Offer);
  r.Field("TimerObject", TimerObject);
}

}  // namespace game
