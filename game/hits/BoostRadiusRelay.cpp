#include "game/hits/BoostRadiusRelay.h"

#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "game/hits/PlaneBoost.h"

namespace game {

void BoostRadiusRelay::OnTriggerEnter(engine::Collider& other) {
  if (Boost && Boost->IsLive()) Boost->SmashWhileBoosting(other.Object());
}

void BoostRadiusRelay::Reflect(engine::Reflector& r) {
  r.Field("Boost", Boost);
}

}  // namespace game
