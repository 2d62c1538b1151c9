#include "game/player/PlaneBank.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/player/Orbit.h"

namespace game {

namespace {
// The heading on the horizontal, or zero when the nose points straight up or down.
engine::Vec3 Heading(const engine::GameObject& o) {
  engine::Vec3 f = o.Forward();
  f.y = 0;
  const float length = glm::length(f);
  return length > 1e-4f ? f / length : engine::Vec3(0);
}
}  // namespace

float PlaneBank::BankFor(float turnRate, float vSpeed) {
  const float turn = engine::Clamp(turnRate / kTurnAtFullBank, -1.0f, 1.0f);
  const float climb = 1.0f + kClimbShare * engine::Clamp(vSpeed, -1.0f, 1.0f);
  return engine::Clamp(turn * climb, -1.0f, 1.0f);
}

void PlaneBank::OnStart() {
  if (!anim) anim = GetComponent<engine::Animator>();
}

void PlaneBank::OnEnable() {
  // A plane switched on again starts level rather than from a stale heading.
  haveHeading_ = false;
}

void PlaneBank::OnFrame() {
  const float dt = GetWorld().time.deltaTime;
  const engine::Vec3 heading = Heading(Object());
  float rate = 0;
  if (haveHeading_ && dt > 0 && heading != engine::Vec3(0)) {
    // Signed about the orbit's own axis, so the run's turn counts as positive.
    const float s = glm::dot(glm::cross(lastHeading_, heading), Orbit::kAxis);
    const float c = glm::dot(lastHeading_, heading);
    rate = glm::degrees(std::atan2(s, c)) / dt;
    if (std::abs(rate) > kTurnCeiling) rate = 0;
  }
  lastHeading_ = heading;
  haveHeading_ = heading != engine::Vec3(0);
  if (!anim) return;
  anim->SetFloat("Bank", BankFor(rate, anim->GetFloat("vSpeed")), kDampTime, dt);
}

void PlaneBank::Reflect(engine::Reflector& r) {
  r.Field("anim", anim);
}

}  // namespace game
