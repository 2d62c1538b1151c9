/*
 * Moves a set of streaks through a box so that they suggest the speed of the run. Each frame the
 * run state gives a flow vector, whose length sets how many streaks show, how opaque they are and
 * how long they stretch. A streak that leaves the box is put back on a side the flow comes from,
 * so the same objects are used again and again.
 */
#include "game/feel/SpeedStreaks.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/core/GameManager.h"

namespace game {

namespace {
constexpr engine::Vec3 kAlong{0, 0, 1};  // the streak mesh's length
}  // namespace

// Zero outside live play, which hides the streaks. The orbit speed is in degrees per second, so it
// becomes radians times radius to match the tower's linear speed.
engine::Vec3 SpeedStreaks::Flow(const GameManager* gm) {
  if (!gm || !gm->StartGame || gm->Demo || gm->Dead || gm->Restart) return engine::Vec3(0);
  const float along = glm::radians(gm->PlaneOrbitSpeed) * kOrbitRadius;
  return engine::Vec3(-along, -gm->CylinderSpeed, 0);
}

float SpeedStreaks::Strength(float flowSpeed) {
  return engine::Clamp((flowSpeed - kQuietFlow) / (kFullFlow - kQuietFlow), 0.0f, 1.0f);
}

size_t SpeedStreaks::ShownOf(float strength, size_t count) {
  if (strength <= 0) return 0;
  // At least a third as soon as there is flow, all of them at full strength.
  const float share = 1.0f / 3.0f + strength * (2.0f / 3.0f);
  // With 10 streaks, strength 0.5 gives a share of two thirds and 7 shown. The min guards against
  // the ceiling going one past the count through rounding.
  return std::min(count, size_t(std::ceil(share * float(count))));
}

float SpeedStreaks::Next() {
  seed_ = seed_ * 1664525u + 1013904223u;
  // Dropping the low eight bits of a 32-bit seed leaves 24, which a float holds exactly, so the
  // result stays below 1.
  return float(seed_ >> 8) / float(1u << 24);
}

void SpeedStreaks::Scatter(size_t i, bool anywhere, engine::Vec3 flow) {
  engine::GameObject& o = Streaks[i]->Object();
  const engine::Vec3 span = kBoxMax - kBoxMin;
  engine::Vec3 p = kBoxMin + engine::Vec3(Next() * span.x, Next() * span.y, Next() * span.z);
  if (!anywhere) {
    // Back in on an upstream face, picked by how much flow crosses each.
    const float across = std::abs(flow.x) * span.y;
    const float down = std::abs(flow.y) * span.x;
    if (Next() * (across + down) < across)
      p.x = flow.x < 0 ? kBoxMax.x : kBoxMin.x;
    else
      p.y = flow.y < 0 ? kBoxMax.y : kBoxMin.y;
  }
  o.SetLocalPosition(p);
}

void SpeedStreaks::OnStart() {
  if (!GMI) GMI = GameManager::ManagerInstance;
  for (size_t i = 0; i < Streaks.size(); ++i) {
    if (!Streaks[i]) continue;
    Scatter(i, true, engine::Vec3(0));
    Streaks[i]->SetEnabled(false);
  }
}

void SpeedStreaks::Apply(size_t shown) {
  for (size_t i = 0; i < Streaks.size(); ++i)
    if (Streaks[i] && Streaks[i]->Enabled() != (i < shown)) Streaks[i]->SetEnabled(i < shown);
}

// showing_ is left alone, so Show can bring back the last count at once.
void SpeedStreaks::Hide() {
  Shown = false;
  Apply(0);
}

void SpeedStreaks::Show() {
  Shown = true;
  Apply(showing_);
}

void SpeedStreaks::OnFrame() {
  if (!GMI) GMI = GameManager::ManagerInstance;
  const engine::Vec3 flow = Flow(GMI);
  const float speed = glm::length(flow);
  const float strength = Strength(speed);
  if (!Shown) {
    Apply(0);
    return;
  }
  const size_t shown = ShownOf(strength, Streaks.size());
  Apply(shown);
  showing_ = shown;
  if (StreakMaterial) StreakMaterial->baseColor.w = kMaxAlpha * (0.35f + 0.65f * strength);
  const float dt = GetWorld().time.deltaTime;
  const engine::Quat turn =
      speed > 0 ? glm::rotation(kAlong, flow / speed) : engine::Identity();
  const float length = speed * kStreakSeconds;
  for (size_t i = 0; i < Streaks.size(); ++i) {
    if (!Streaks[i] || i >= shown) continue;
    engine::GameObject& o = Streaks[i]->Object();
    // Each streak rides at its own pace around the flow's, so they never march in step.
    const float pace = 0.8f + 0.4f * float(i % 5) / 4.0f;
    const engine::Vec3 p = o.LocalPosition() + flow * (pace * dt);
    o.SetLocalPosition(p);
    if (p.x < kBoxMin.x || p.x > kBoxMax.x || p.y < kBoxMin.y || p.y > kBoxMax.y) Scatter(i, false, flow);
    o.SetLocalRotation(turn);
    // Length follows the streak's own pace, so faster ones are also longer.
    o.SetLocalScale(engine::Vec3(1, 1, length * pace));
  }
}

void SpeedStreaks::Reflect(engine::Reflector& r) {
  r.Value("showing", [this] { return engine::Json(showing_); });
  r.Field("GMI", GMI);
  r.Field("Shown", Shown);
  r.Op("Hide", this, &SpeedStreaks::Hide);
  r.Op("Show", this, &SpeedStreaks::Show);
}

}  // namespace game
