/*
 * Ties the shared boost rules to the second plane. Creation publishes the component through a
 * static pointer and a hook in Seams, and a call through that hook starts a fever on the instance
 * created last.
 */
#include "game/hits/WrightBoostAndShield.h"

#include "engine/Reflect.h"
#include "game/core/Seams.h"
#include "game/player/WrightMovement.h"

namespace game {

WrightBoostAndShield* WrightBoostAndShield::instance = nullptr;
engine::RoutineHandle WrightBoostAndShield::Fever;

void WrightBoostAndShield::OnCreate() {
  instance = this;
  Seams::wrightFever = &WrightBoostAndShield::FeverMode;
}

void WrightBoostAndShield::OnDestroy() {
  // Once a newer instance has registered, the statics belong to it, so an older one going away
  // must leave them alone.
  if (instance != this) return;
  instance = nullptr;
  // The handle names a routine of this world; a later world must not stop one by it.
  Fever = {};
  if (Seams::wrightFever == &WrightBoostAndShield::FeverMode) Seams::wrightFever = nullptr;
}

void WrightBoostAndShield::FeverMode() {
  if (instance) instance->StartFever();
}

void WrightBoostAndShield::SuspendGravity() {
  WrightMovement::WrightGravityControl();
}

void WrightBoostAndShield::ReflectCollider(engine::Reflector& r) {
  r.Field("Collider", Collider);
}
void WrightBoostAndShield::ReflectInstances(engine::Reflector& r) {
  r.Field("instance", instance);
  r.Op("FeverMode", this, &WrightBoostAndShield::FeverModeOp);
}

}  // namespace game
