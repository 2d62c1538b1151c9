/*
 * Each enable cancels any countdown still pending and starts a new one, which ends by deactivating
 * the object.
 */
#include "game/tower/MineDestroyer.h"

#include "engine/GameObject.h"

namespace game {

void MineDestroyer::OnEnable() {
  StopAllRoutines();
  StartRoutine(Expire());
}

engine::Routine MineDestroyer::Expire() {
  co_await Wait(kLife);
  Object().SetActive(false);
}

}  // namespace game
