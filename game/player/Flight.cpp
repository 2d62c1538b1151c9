/*
 * Turns the touch state into a force on the plane's body, feeds its vertical speed to the
 * animator, and looks up the plane's renderer, colour and stored choice. The functions keep no
 * state between calls: they work on what the caller passes in and on what the game manager or the
 * world holds. A missing piece leads to no action, a null or a fallback.
 */
#include "game/player/Flight.h"

#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/shop/SaveKeys.h"

namespace game::flight {

void ApplyForces(const engine::GameObject& plane, engine::Rigidbody* body, const GameManager* gm,
                 bool fly, float playerSpeed, float timeScale) {
  // A boost or the demo flight suspends both forces, the sink as well as the climb.
  if (!body || !gm || !plane.ActiveSelf() || gm->Boost || gm->Demo) return;
  if (fly) {
    // Applied anew in every step while held; the body's drag bounds the climb.
    if (timeScale == 1.0f)
      body->AddForce(engine::Vec3(0, playerSpeed, 0), engine::ForceMode::Impulse);
  } else {
    body->AddForce(engine::Vec3(0, kSinkForce, 0), engine::ForceMode::Force);
  }
}

engine::Renderer* PlaneLook(const engine::GameObject& plane) {
  if (auto* own = plane.GetComponent<engine::Renderer>()) return own;
  for (const engine::GameObject* pitch : plane.Children()) {
    if (pitch->Name() != kPitchName) continue;
    // The first model found by name ends the search, even when it carries no renderer.
    for (const engine::GameObject* model : pitch->Children())
      if (model->Name() == kModelName) return model->GetComponent<engine::Renderer>();
  }
  return nullptr;
}

float ClampedVerticalSpeed(const engine::Rigidbody* body) {
  return body ? engine::Clamp(body->velocity.y, -1.0f, 1.0f) : 0.0f;
}

void DampVSpeed(engine::Animator* anim, float target, float deltaTime) {
  // At 60 frames a second the damping advances by 4/60, about 0.067 s, per frame.
  if (anim) anim->SetFloat("vSpeed", target, kVSpeedDampTime, kVSpeedTimeFactor * deltaTime);
}

int StoredChoice(const engine::World& world, int fallback) {
  const engine::SettingsStore* store = world.services.settings;
  if (!store || !store->HasKey(SaveKeys::kLastPlaneSelected)) return fallback;
  return store->GetInt(SaveKeys::kLastPlaneSelected);
}

bool HasStoredChoice(const engine::World& world) {
  const engine::SettingsStore* store = world.services.settings;
  return store && store->HasKey(SaveKeys::kLastPlaneSelected);
}

void HideWreck(engine::World& world) {
  if (engine::GameObject* wreck = world.Find(kWreckName)) wreck->SetActive(false);
}

const engine::Material* PlaneColour(const GameManager* gm) {
  // With five colours, indices 0 to 4 give a material; -1 and 5 give null.
  if (!gm || gm->ColorIndex < 0 || size_t(gm->ColorIndex) >= gm->Colors.size()) return nullptr;
  return gm->Colors[size_t(gm->ColorIndex)].get();
}

// Gravity comes back on whatever it was before the wait. Stopping the routine during the wait
// leaves it off until another pause ends or something else sets it.
engine::Routine GravityPause(engine::Rigidbody* body) {
  if (body) body->useGravity = false;
  co_await engine::Component::Wait(kGravityPause);
  if (body) body->useGravity = true;
}

}  // namespace game::flight
