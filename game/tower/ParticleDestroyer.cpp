/*
 * Counts kLife seconds from being enabled, then destroys the whole object, not just itself.
 */
#include "game/tower/ParticleDestroyer.h"

#include "engine/World.h"

namespace game {

void ParticleDestroyer::OnEnable() {
  StartRoutine(Expire());
}

engine::Routine ParticleDestroyer::Expire() {
  co_await Wait(kLife);
  GetWorld().Destroy(Object());
}

}  // namespace game
