#include "game/hits/PaperPlaneCollisionControl.h"

#include "game/player/PlaneMovement.h"

namespace game {

namespace {

void StopPaperPlane() {
  if (PlaneMovement::instance) PlaneMovement::instance->StopOnDeath();
}

}  // namespace

// A continue starts the paper plane's streak and crystals afresh, with a long pulse.
PaperPlaneCollisionControl::PaperPlaneCollisionControl()
    : CollisionControl({.continueResetsRun = true,
                        .continuePulseMs = 50,
                        .continueHidesPlayer = true,
                        .logsDead = true,
                        .stopOnDeath = &StopPaperPlane}) {}

}  // namespace game
