// The plans are three phases: hold or release until a first switch step,
// then hold or release until a second, then hold or release to the end of the
// horizon, which is enough to duck under one obstacle and climb over the next. Each is flown forward with the same integration the physics uses
// (impulse or sink force, gravity, drag; the press cuts the climb to rest and
// the release floats the plane up), the plane turning with the orbit and the
// tower sliding down, and tested against every obstacle's volume.

#include "game/player/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/player/Flight.h"
#include "game/player/PlaneMovement.h"
#include "game/player/WrightMovement.h"
#include "game/tower/ObstacleSelfRotate.h"

namespace game {

namespace {

constexpr float kStep = 0.02f;
constexpr int kSteps = int(Autopilot::kHorizon / kStep);
constexpr int kSwitchEvery = 8;  // plans switch on every 8th step (0.16 s)
// Extra room kept around the obstacles that kill.
constexpr float kSafety = 0.35f;

bool Inside(const engine::Vec3& p, const engine::Vec3& c, const engine::Vec3& half) {
  const engine::Vec3 d = glm::abs(p - c);
  return d.x <= half.x && d.y <= half.y && d.z <= half.z;
}

}  // namespace

Autopilot::Plane Autopilot::FindPlane() const {
  Plane p;
  if (PlaneMovement* pm = PlaneMovement::instance; pm && pm->Object().IsLive()) {
    p = {&pm->Object(), pm->Rigid, pm->playerSpeed};
  } else if (WrightMovement* wm = WrightMovement::instance; wm && wm->Object().IsLive()) {
    p = {&wm->Object(), wm->Rigid, wm->playerSpeed};
  }
  return p;
}

void Autopilot::AddHazards(engine::GameObject& o, const engine::Vec3& reach, bool deadly,
                           bool turns) {
  const engine::Mat4 toLocal = glm::inverse(o.LocalToWorld());
  // The reach as seen in the object's own (turned, scaled) frame.
  const glm::mat3 axes(toLocal);
  glm::mat3 spread;
  for (int c = 0; c < 3; ++c) spread[c] = glm::abs(axes[c]);
  const engine::Vec3 room = spread * (reach + engine::Vec3(deadly ? kSafety : 0));
  for (const auto& c : o.Components()) {
    auto* col = dynamic_cast<engine::Collider*>(c.get());
    if (!col || !col->Enabled()) continue;
    Hazard h;
    h.toLocal = toLocal;
    h.centre = col->center;
    h.deadly = deadly;
    h.margin = room;
    h.turns = turns;
    if (auto* b = dynamic_cast<engine::BoxCollider*>(col)) {
      h.half = b->size * 0.5f;
    } else if (auto* s = dynamic_cast<engine::SphereCollider*>(col)) {
      h.half = engine::Vec3(s->radius);
    } else if (auto* k = dynamic_cast<engine::CapsuleCollider*>(col)) {
      h.half = engine::Vec3(k->radius);
      h.half[k->direction == 0 ? 0 : k->direction == 2 ? 2 : 1] = k->height * 0.5f;
    } else {
      continue;
    }
    hazards_.push_back(h);
  }
}

void Autopilot::CollectHazards(const Plane& plane, const GameManager& gm) {
  hazards_.clear();
  const auto* body = plane.object->GetComponent<engine::Collider>();
  const engine::Vec3 ext =
      body ? (body->WorldBounds().max - body->WorldBounds().min) * 0.5f : engine::Vec3(1);
  // The plane's reach around its centre, in world axes: its whole length
  // across (it turns with the orbit), its own height up and down.
  const engine::Vec3 reach(std::max(ext.x, ext.z), ext.y, std::max(ext.x, ext.z));
  const int index = gm.ColorIndex;
  const bool paletteOk = index >= 0 && size_t(index) < gm.Colors.size() && gm.Colors[size_t(index)];
  const engine::Color own = paletteOk ? gm.Colors[size_t(index)]->baseColor : engine::Color(-1);
  const float y = plane.object->Position().y;
  // Only what can come down past the plane within the horizon.
  const auto near = [&](const engine::GameObject& o) {
    const float at = o.Position().y;
    return at >= y - 25 && at <= y + 25 + gm.CylinderSpeed * kHorizon;
  };
  found_.clear();
  GetWorld().FindAllWithTag("Obstacle", found_);
  for (engine::GameObject* o : found_) {
    if (!near(*o)) continue;
    const auto* r = o->GetComponent<engine::Renderer>();
    const engine::Material* m = r ? r->EffectiveMaterial() : nullptr;
    // The lightning mode and the shield run out, maybe halfway through a plan,
    // so they are not counted on: only the plane's own colour is safe.
    const auto* spin = o->GetComponent<ObstacleSelfRotate>();
    AddHazards(*o, reach, !(m && engine::ColorsEqual(m->baseColor, own)), spin && spin->IsLive());
  }
  // A mine's body sets it off at once, and its blast kills whatever the plane
  // wears; a blast going off is as deadly while it lasts. (A mine's wider
  // warning volume is a child, and is not a hazard: its blast comes too late.)
  for (const char* tag : {"Mine", "MineExplosion"}) {
    found_.clear();
    GetWorld().FindAllWithTag(tag, found_);
    for (engine::GameObject* o : found_)
      if (near(*o)) AddHazards(*o, reach, true, false);
  }
  CollectTargets(plane, own);
  // A spinner turns by the shared speed about its own up axis, so a point
  // fixed in the tower's frame turns the other way in the spinner's; in the
  // sinking tiers the spinner also moves down its own axis.
  turn_.resize(size_t(kSteps));
  for (int i = 0; i < kSteps; ++i)
    turn_[size_t(i)] = glm::angleAxis(-glm::radians(gm.ObstacleRotationSpeed) * float(i + 1) * kStep,
                                      engine::Vec3(0, 1, 0));
  sink_ = ObstacleSelfRotate::Sinks(gm.DifficultyTier) ? ObstacleSelfRotate::kSinkSpeed : 0.0f;
}

void Autopilot::CollectTargets(const Plane& plane, const engine::Vec4& own) {
  targets_.clear();
  const float y = plane.object->Position().y;
  // A crystal starts flying to the plane once its collection radius reaches
  // it; counted a little short of that radius, to be sure.
  float collect = 1.5f;
  for (const engine::GameObject* child : plane.object->Children())
    if (child->CompareTag("PlaneRadius"))
      if (const auto* c = child->GetComponent<engine::Collider>(); c && c->Enabled())
        collect = std::max(collect, (c->WorldBounds().max.x - c->WorldBounds().min.x) * 0.4f);
  const auto add = [&](const engine::GameObject& o, float reach, float worth) {
    const engine::Vec3 at = o.Position();
    if (targets_.size() < kMaxTargets && std::abs(at.y - y) < 25 + 10 * kHorizon)
      targets_.push_back({at, reach, worth});
  };
  found_.clear();
  GetWorld().FindAllWithTag("Crystal", found_);
  for (const engine::GameObject* o : found_) add(*o, collect, kCrystalWorth);
  // A gate of the plane's own colour: its ring is flown through safely.
  found_.clear();
  GetWorld().FindAllWithTag("Boost", found_);
  for (const engine::GameObject* o : found_) {
    const engine::GameObject* donut = o->Parent();
    const auto* r = donut ? donut->GetComponent<engine::Renderer>() : nullptr;
    const engine::Material* m = r ? r->EffectiveMaterial() : nullptr;
    const auto* volume = o->GetComponent<engine::Collider>();
    if (!m || !volume || !engine::ColorsEqual(m->baseColor, own)) continue;
    const engine::Bounds b = volume->WorldBounds();
    add(*o, std::min(b.max.y - b.min.y, b.max.x - b.min.x) * 0.4f, kGateWorth);
  }
}

float Autopilot::Score(const Plane& plane, const GameManager& gm, const Plan& plan) const {
  engine::World& world = GetWorld();
  const engine::Rigidbody& body = *plane.body;
  const float g = world.GetPhysics().gravity.y;
  const float mass = std::max(body.mass, 1e-7f);
  const engine::Vec3 start = plane.object->Position();
  const float radius = std::hypot(start.x, start.z);
  const float angle0 = std::atan2(start.x, start.z);
  const float omega = glm::radians(gm.PlaneOrbitSpeed);
  const float fall = gm.CylinderSpeed;

  float y = start.y, v = body.velocity.y;
  bool held = Holding;
  float score = 0;
  uint64_t reached = 0;  // the targets this plan has taken already
  for (int i = 0; i < kSteps; ++i) {
    const bool want = i < plan.first ? plan.hold[0] : i < plan.second ? plan.hold[1] : plan.hold[2];
    if (want != held) {
      v = want ? 0.0f : flight::kReleaseFloat;
      held = want;
    }
    v += held ? plane.playerSpeed / mass + g * kStep : (g + flight::kSinkForce / mass) * kStep;
    v /= 1 + body.drag * kStep;
    y += v * kStep;
    const float t = (i + 1) * kStep;
    if (y < kLowest || y > kHighest) return -1000.0f + float(i);
    // Where the plane will be, seen in the tower's frame as it is now.
    const float a = angle0 - omega * t;
    const engine::Vec3 p(radius * std::sin(a), y + fall * t, radius * std::cos(a));
    for (const Hazard& h : hazards_) {
      engine::Vec3 local(h.toLocal * engine::Vec4(p, 1));
      if (h.turns) {
        local.y += sink_ * t;
        local = turn_[size_t(i)] * local;
      }
      if (!Inside(local, h.centre, h.half + h.margin)) continue;
      if (h.deadly) return -1000.0f + float(i);
      score += 0.2f;  // its own colour: a point
    }
    for (size_t k = 0; k < targets_.size(); ++k) {
      const Target& g = targets_[k];
      const uint64_t bit = uint64_t(1) << k;
      if ((reached & bit) || glm::distance(p, g.at) > g.reach) continue;
      reached |= bit;
      score += g.worth;
    }
  }
  return score - std::abs(y - kCruise) * 0.05f;
}

void Autopilot::Press(bool down) {
  if (down == Holding) return;
  Holding = down;
  engine::Input& input = GetWorld().GetInput();
  if (down)
    input.QueueTouchPress();
  else
    input.QueueTouchRelease();
}

void Autopilot::OnFrame() {
  GameManager* gm = GameManager::ManagerInstance;
  if (!gm || !gm->StartGame || gm->Dead || gm->Demo) return;
  const Plane plane = FindPlane();
  if (!plane.object || !plane.body) return;
  Flown += GetWorld().time.deltaTime;
  if (gm->Boost && !wasBoosting_) ++Boosts;
  wasBoosting_ = gm->Boost;
  if (++sinceReplan_ < kReplanFrames) return;
  sinceReplan_ = 0;
  CollectHazards(plane, *gm);
  float best = -1e9f;
  bool hold = Holding;
  Plan plan;
  for (int pattern = 0; pattern < 8; ++pattern) {
    plan.hold = {(pattern & 1) != 0, (pattern & 2) != 0, (pattern & 4) != 0};
    for (plan.first = 0; plan.first <= kSteps; plan.first += kSwitchEvery)
      for (plan.second = plan.first; plan.second <= kSteps; plan.second += kSwitchEvery) {
        const float s = Score(plane, *gm, plan);
        if (s > best) {
          best = s;
          hold = plan.first > 0 ? plan.hold[0] : plan.second > 0 ? plan.hold[1] : plan.hold[2];
        }
      }
  }
  ++Plans;
  Best = best;
  Press(hold);
}

void Autopilot::OnCreate() {
  // Room for a busy stretch of tower up front, so flying never allocates.
  found_.reserve(1024);
  hazards_.reserve(1024);
  targets_.reserve(kMaxTargets);
}

void Autopilot::OnDisable() {
  Press(false);
}

void Autopilot::Reflect(engine::Reflector& r) {
  r.Field("Flown", Flown);
  r.Field("Holding", Holding);
  r.Field("Plans", Plans);
  r.Field("Best", Best);
  r.Field("Boosts", Boosts);
}

}  // namespace game
