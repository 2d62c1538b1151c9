/*
 * Sends a haptic pulse only when a GameManager exists and its vibration flag is on; PulseInRun
 * adds the run check, then goes through Pulse for the rest.
 */
#include "game/menus/Vibration.h"

#include "engine/Services.h"
#include "engine/World.h"
#include "game/core/GameManager.h"

namespace game::vibration {

void Pulse(engine::World& world, int ms) {
  const GameManager* gm = GameManager::ManagerInstance;
  if (!gm || !gm->Vibrate) return;
  if (engine::Haptics* h = world.services.haptics) h->Vibrate(ms);
}

void PulseInRun(engine::World& world, int ms) {
  const GameManager* gm = GameManager::ManagerInstance;
  if (gm && gm->StartGame && !gm->Demo) Pulse(world, ms);
}

}  // namespace game::vibration
