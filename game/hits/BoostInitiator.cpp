/*
 * Switches the gate's trigger object back on whenever the gate itself is enabled.
 */
#include "game/hits/BoostInitiator.h"

#include "engine/GameObject.h"
#include "engine/Reflect.h"

namespace game {

void BoostInitiator::OnEnable() {
  if (Boost) Boost->SetActive(true);
}

void BoostInitiator::Reflect(engine::Reflector& r) {
  r.Field("Boost", Boost);
}

}  // namespace game
