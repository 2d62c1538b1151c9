/*
 * Moves a pick-up towards a plane in timed steps. A collection radius entering its trigger starts
 * a repeating call, chosen by the tag of the radius's parent, and each call runs StepTowards on
 * one of the two cached plane pointers. OnFrame looks a pointer up again when the game manager's
 * Switch flag changes, and OnDisable cancels the repeats. Disable runs the subclass's Finish, then
 * asks for the haptic pulse.
 */
#include "game/hits/PickupFlight.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/menus/Vibration.h"

namespace game {

namespace {

constexpr std::string_view kPlaneTag = "Player";
constexpr std::string_view kWrightTag = "WrightFlyer";

}  // namespace

void PickupFlight::OnEnable() {
  engine::World& world = GetWorld();
  Plane = world.FindWithTag(kPlaneTag);
  Wright = world.FindWithTag(kWrightTag);
  flyingTo_ = nullptr;
}

void PickupFlight::OnFrame() {
  const GameManager* gm = GameManager::ManagerInstance;
  if (!gm) return;
  // Switched mirrors the manager's flag, so the tag search runs once per change rather than every
  // frame, even when it finds nothing.
  if (gm->Switch && !Switched) {
    Wright = GetWorld().FindWithTag(kWrightTag);
    Switched = true;
  } else if (!gm->Switch && Switched) {
    Plane = GetWorld().FindWithTag(kPlaneTag);
    Switched = false;
  }
}

void PickupFlight::OnDisable() {
  CancelRepeats();
}

void PickupFlight::OnTriggerEnter(engine::Collider& other) {
  const engine::GameObject& radius = other.Object();
  if (!radius.CompareTag("PlaneRadius")) return;
  // Every entry adds one more repeating call: a pick-up that leaves and
  // re-enters the radius flies with two steps per period.
  const engine::GameObject* plane = radius.Parent();
  // A radius without a parent falls through to Collect.
  if (plane && plane->CompareTag(kWrightTag))
    Repeat(&PickupFlight::CollectWright, kStepPeriod);
  else
    Repeat(&PickupFlight::Collect, kStepPeriod);
}

void PickupFlight::Collect() {
  StepTowards(Plane, kPlaneTag);
}

void PickupFlight::CollectWright() {
  StepTowards(Wright, kWrightTag);
}

void PickupFlight::StepTowards(engine::GameObject*& target, std::string_view tag) {
  // The target is a reference to Plane or Wright, so a plane found here is kept for later steps.
  if (!target && RefindsPlane()) target = GetWorld().FindWithTag(tag);
  // Without its plane a pick-up stays where it is.
  if (!target) return;
  flyingTo_ = target;
  const engine::Vec3 from = Object().Position();
  const engine::Vec3 to = target->Position();
  const engine::Vec3 d = to - from;
  const float distance = glm::length(d);
  // With a frame time of 0.02 the reach is 0.2, so a plane 0.5 away is approached by 0.2 / 0.5 =
  // 0.4 of the gap; a frame time of 0 leaves the pick-up in place.
  const float reach = kStepSpeed * GetWorld().time.deltaTime;
  // Lands on the plane rather than passing it.
  Object().SetPosition(distance <= reach || distance <= 0 ? to : from + d * (reach / distance));
  if (anim && anim->CurrentState() != ScaleState()) anim->Play(ScaleState());
}

void PickupFlight::Disable() {
  Finish();
  vibration::PulseInRun(GetWorld(), PulseMs());
}

int PickupFlight::PulseMs() const {
  return vibration::kPowerUpMs;
}

void PickupFlight::Reflect(engine::Reflector& r) {
  r.Field("Plane", Plane);
  r.Field("Wright", Wright);
  r.Field("anim", anim);
  ReflectParticleSystem(r);
  r.Field("Switched", Switched);
  r.Op("Collect", this, &PickupFlight::Collect);
  r.Op("CollectWright", this, &PickupFlight::CollectWright);
  r.Op("Disable", this, &PickupFlight::Disable);
}

}  // namespace game
