/*
 * Publishes the paper plane's boost component as the current instance and hooks it to the fever
 * seam, so a caller can start a fever without holding the plane.
 */
#include "game/hits/BoostAndShield.h"

#include "engine/Reflect.h"
#include "game/core/Seams.h"
#include "game/player/PlaneMovement.h"

namespace game {

BoostAndShield* BoostAndShield::instance = nullptr;
engine::RoutineHandle BoostAndShield::Fever;

void BoostAndShield::OnCreate() {
  instance = this;
  Seams::paperFever = &BoostAndShield::FeverMode;
}

void BoostAndShield::OnDestroy() {
  // A newer component may have taken over in OnCreate; its instance, handle and seam must then
  // survive this one's end.
  if (instance != this) return;
  instance = nullptr;
  // The handle names a routine of this world; a later world must not stop one by it.
  Fever = {};
  if (Seams::paperFever == &BoostAndShield::FeverMode) Seams::paperFever = nullptr;
}

void BoostAndShield::FeverMode() {
  // Between planes there is no instance, and the request is dropped.
  if (instance) instance->StartFever();
}

void BoostAndShield::SuspendGravity() {
  PlaneMovement::GravityControl();
}

void BoostAndShield::ReflectCollider(engine::Reflector& r) {
  r.Field("Collider", Collider);
}
void BoostAndShield::ReflectColorIndex(engine::Reflector& r) {
  r.Field("ColorIndex", ColorIndex);
}
void BoostAndShield::ReflectInstances(engine::Reflector& r) {
  r.Field("instance", instance);
  r.Op("FeverMode", this, &BoostAndShield::FeverModeOp);
}

}  // namespace game
