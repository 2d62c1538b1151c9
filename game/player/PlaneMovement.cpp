/*
 * Sets up the shared flight control for the paper plane through a table of switches, and keeps the
 * class-wide instance and pause handle its static gravity control works on.
 */
#include "game/player/PlaneMovement.h"

#include "engine/Reflect.h"
#include "game/player/Flight.h"

namespace game {

PlaneMovement* PlaneMovement::instance = nullptr;
engine::RoutineHandle PlaneMovement::Gravity;

// The initialisers must keep the order in which Twin declares its members; a bool left out would
// silently become false.
PlaneMovement::PlaneMovement()
    : Movement({.wright = false,
                .startShowsBody = true,
                .stopEndsStartHalo = true,
                .tidiesTheRun = true,
                .retryEndsLastRespawn = true,
                .respawnResetsScore = true,
                .respawnShowsModel = true,
                .showsPlayer = true,
                .hoverFlagsRestart = false,
                .gravityOp = "GravityControl",
                .gravityControl = &PlaneMovement::GravityControl}) {}

void PlaneMovement::OnCreate() { instance = this; }

void PlaneMovement::OnDestroy() {
  // If a newer control has already taken over `instance`, destroying the older one must leave both
  // statics alone.
  if (instance != this) return;
  instance = nullptr;
  // The handle names a routine of this world; a later world must not stop one by it.
  Gravity = {};
}

void PlaneMovement::GravityControl() { flight::RestartGravityPause(instance, Gravity); }

void PlaneMovement::ReflectCollider(engine::Reflector& r) { r.Field("PlaneCollider", PlaneCollider); }

void PlaneMovement::ReflectClassWide(engine::Reflector& r) {
  r.Field("instance", instance);
  r.Field("Gravity", Gravity);
}

}  // namespace game
