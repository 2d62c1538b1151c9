/*
 * Switches its object off kLife seconds after the latest enable, cancelling any countdown left
 * from before.
 */
#include "game/tower/ObstacleParticleDisabler.h"

#include "engine/GameObject.h"

namespace game {

void ObstacleParticleDisabler::OnEnable() {
  StopAllRoutines();
  StartRoutine(Expire());
}

engine::Routine ObstacleParticleDisabler::Expire() {
  co_await Wait(kLife);
  Object().SetActive(false);
}

}  // namespace game
