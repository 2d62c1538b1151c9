/*
 * Sets up the same flight control for the second plane, with its own instance and pause handle, so
 * pausing one plane's gravity never touches the other's handle.
 */
#include "game/player/WrightMovement.h"

#include "engine/Reflect.h"
#include "game/player/Flight.h"

namespace game {

WrightMovement* WrightMovement::instance = nullptr;
engine::RoutineHandle WrightMovement::Gravity;

// Every bool here is the opposite of the paper plane's, so a new switch in Twin needs a value in
// both constructors.
WrightMovement::WrightMovement()
    : Movement({.wright = true,
                .startShowsBody = false,
                .stopEndsStartHalo = false,
                .tidiesTheRun = false,
                .retryEndsLastRespawn = false,
                .respawnResetsScore = false,
                .respawnShowsModel = false,
                .showsPlayer = false,
                .hoverFlagsRestart = true,
                .gravityOp = "WrightGravityControl",
                .gravityControl = &WrightMovement::WrightGravityControl}) {}

void WrightMovement::OnCreate() { instance = this; }

void WrightMovement::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  // The handle names a routine of this world; a later world must not stop one by it.
  Gravity = {};
}

// Static, so its address fits the plain function pointer in Twin; it acts on the control created
// last.
void WrightMovement::WrightGravityControl() { flight::RestartGravityPause(instance, Gravity); }

void WrightMovement::ReflectCollider(engine::Reflector& r) { r.Field("PlaneCollider", PlaneCollider); }

void WrightMovement::ReflectClassWide(engine::Reflector& r) {
  r.Field("instance", instance);
  r.Field("Gravity", Gravity);
}

}  // namespace game
