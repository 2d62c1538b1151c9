#include "game/hits/BoostRadiusRelay.h"

#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "game/hits/PlaneBoost.h"
#include "game/tower/ObstacleExplosions.h"

namespace game {

void BoostRadiusRelay::OnTriggerEnter(engine::Collider& other) {
  // The obstacle scores itself on the sphere, and must hear it before the
  // smash switches it off (it would not hear the contact afterwards). Its
  // own step check counts the contact once if it hears it as well.
  if (auto* scored = other.Object().GetComponent<ObstacleExplosions>())
    if (auto* sphere = GetComponent<engine::Collider>()) scored->Reached(*sphere);
  if (Boost && Boost->IsLive()) Boost->SmashWhileBoosting(other.Object());
}

void BoostRadiusRelay::Reflect(engine::Reflector& r) {
  r.Field("Boost", Boost);
}

}  // namespace game
