/*
 * Sets up the shared collision control for the second plane through constructor options alone,
 * with a stop function that forwards to the current movement component if there is one.
 */
#include "game/hits/WrightCollisionControl.h"

#include "game/player/WrightMovement.h"

namespace game {

namespace {

void StopWright() {
  if (WrightMovement::instance) WrightMovement::instance->StopOnDeath();
}

}  // namespace

WrightCollisionControl::WrightCollisionControl()
    : CollisionControl({.continueResetsRun = false,
                        .continuePulseMs = 5,
                        .continueHidesPlayer = false,
                        .logsDead = false,
                        .stopOnDeath = &StopWright}) {}

}  // namespace game
