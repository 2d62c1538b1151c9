#pragma once
// The flight rules both planes share: the forces of one physics step, the
// climb animation's input, and the null-safe switches the run transitions
// flip on scene objects that a half-built scene may lack.

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace game {

class GameManager;

namespace flight {

// The downward force while the touch is released (on top of gravity).
inline constexpr float kSinkForce = -8.0f;
// The small upward float given at the moment of release.
inline constexpr float kReleaseFloat = 0.8f;
// "vSpeed" follows the vertical speed with a 1 s damping advanced four times
// as fast as the frame, which reads as a snappy 0.25 s tilt.
inline constexpr float kVSpeedDampTime = 1.0f;
inline constexpr float kVSpeedTimeFactor = 4.0f;
// The pose a hovering plane holds in the menu.
inline constexpr float kHoverVSpeed = 0.6f;
// How long the start halo shows.
inline constexpr float kHaloTime = 2.3f;
// The wait before a stopped plane returns to hover.
inline constexpr float kHoverDelay = 0.5f;
// The respawn: effects at 1 s, the plane back 2 s after them.
inline constexpr float kRespawnEffectsAt = 1.0f;
inline constexpr float kRespawnShowAfter = 2.0f;
// Where the respawn model appears, above the plane.
inline constexpr float kRespawnModelHeight = 2.0f;
// How long a boost or fever suspends gravity.
inline constexpr float kGravityPause = 3.0f;
// The stored choice that picks the second plane.
inline constexpr int kWrightChoice = 5;
// The wreck a death leaves behind, as its copies are named.
inline constexpr const char* kWreckName = "QorRagdoll(Clone)";

// The drawing-only objects under a plane's body: the pitch, and inside it the
// model that rolls and carries the renderers.
inline constexpr const char* kPitchName = "PlanePitch";
inline constexpr const char* kModelName = "PlaneModel";

// The renderer that draws the plane: its model's, or one on the plane itself
// (a plane built without a model); null if neither has one.
engine::Renderer* PlaneLook(const engine::GameObject& plane);

// One physics step of flight forces. The climb needs an unpaused game (time
// scale exactly 1); the sink does not test the pause.
void ApplyForces(const engine::GameObject& plane, engine::Rigidbody* body, const GameManager* gm,
                 bool fly, float playerSpeed, float timeScale);

// The vertical speed clamped to -1..1 (0 without a body).
float ClampedVerticalSpeed(const engine::Rigidbody* body);

// Moves "vSpeed" towards target with the damping described above.
void DampVSpeed(engine::Animator* anim, float target, float deltaTime);

// Sets the vertical component of the body's velocity, keeping x and z.
inline void SetVerticalSpeed(engine::Rigidbody* body, float vy) {
  if (body) body->velocity.y = vy;
}

inline void SetActive(engine::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}
inline void SetEnabled(engine::Component* c, bool enabled) {
  if (c) c->SetEnabled(enabled);
}
inline void SetBool(engine::Animator* a, const char* name, bool value) {
  if (a) a->SetBool(name, value);
}
inline void SetPhysics(engine::Rigidbody* body, bool useGravity, bool kinematic) {
  if (!body) return;
  body->useGravity = useGravity;
  body->isKinematic = kinematic;
}
// Holds the plane still: no gravity, kinematic, and no speed left over, so the
// next run or respawn starts from rest rather than with the speed it died with.
inline void Freeze(engine::Rigidbody* body) {
  if (!body) return;
  SetPhysics(body, false, true);
  body->velocity = engine::Vec3(0);
}
inline void ClearTrail(engine::TrailRenderer* trail) {
  if (trail) trail->Clear();
}

// The stored plane choice, or fallback when the store or the key is missing.
int StoredChoice(const engine::World& world, int fallback);
// Whether the settings store holds a plane choice.
bool HasStoredChoice(const engine::World& world);

// Hides the wreck a death left, if one is live.
void HideWreck(engine::World& world);

// The palette colour the plane wears, or null when the index is out of range.
const engine::Material* PlaneColour(const GameManager* gm);

// Gravity off for kGravityPause seconds, then on again: both planes'
// GravityToggle routine.
engine::Routine GravityPause(engine::Rigidbody* body);

// Both planes' class-wide GravityControl: the pause restarts on the plane's
// own component, so gravity returns kGravityPause after the latest call. A plane
// that is switched off (dead, or not the chosen one) has no gravity to suspend.
template <class Plane>
void RestartGravityPause(Plane* self, engine::RoutineHandle& handle) {
  if (!self) return;
  self->StopRoutine(handle);
  if (!self->Object().IsLive()) return;
  handle = self->StartRoutine(self->GravityToggle());
}

// How the console shows an object template: its name, or null.
inline engine::Json TemplateName(const engine::ObjectTemplate& t) {
  return t ? engine::Json(t.name) : engine::Json(nullptr);
}

}  // namespace flight
}  // namespace game
