/*
 * Passes a component's routine and repeat requests to the world of its object and turns enabling
 * into lifecycle calls. The component must be attached first, since the world is reached through
 * its object.
 */
#include "engine/Component.h"

#include "engine/Reflect.h"
#include "engine/World.h"

namespace engine {

void Component::Reflect(Reflector&) {}

World& Component::GetWorld() const { return gameObject_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  World& w = GetWorld();
  // Told before the early return, so lists of live built-ins follow the switch even during
  // building.
  w.LivenessChanged(*this);
  if (!gameObject_->IsLive() || w.Building()) return;
  if (enabled) {
    w.ComponentBecameLive(*this);
  } else if (enableSent_) {
    // Cleared first, so switching again inside OnDisable cannot deliver it twice.
    enableSent_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return GetWorld().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { GetWorld().StopRoutine(handle); }
void Component::StopAllRoutines() { GetWorld().StopRoutinesOf(*this); }
void Component::RepeatImpl(void (Component::*fn)(), float period) { GetWorld().AddRepeat(*this, fn, period); }
void Component::CancelRepeats() { GetWorld().CancelRepeatsOf(*this); }

}  // namespace engine
