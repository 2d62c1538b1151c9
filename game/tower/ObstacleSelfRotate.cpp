/*
 * Spins and sinks a placed obstacle on the physics step and lights its trails from the frame call.
 * Each enable sets the due time and may rewrite the one speed kept in GameManager, so obstacles
 * already out turn with it. Switching off cancels the due time and the trails, ready for the next
 * enable.
 */
#include "game/tower/ObstacleSelfRotate.h"

#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

// The tiers that spin, and how fast; `either` tiers roll the direction.
struct SpinTier {
  int tier;
  float speed;
  bool either;
};
constexpr SpinTier kSpinTiers[] = {
    {4, 20, false}, {5, 38, true},  {10, 38, true},  {6, 52, true},
    {11, 52, true}, {7, 50, false}, {12, 52, false},
};

void Emit(engine::TrailRenderer* t, bool on) {
  if (!t) return;
  t->emitting = on;
  t->SetEnabled(on);
}

}  // namespace

float ObstacleSelfRotate::TierSpeed(int tier, int roll, float current) {
  // With kForwardRoll at 49, tier 5 gives 38 on a roll of 49 and -38 on 50; tier 4 gives 20 on
  // either, and tier 3, not listed, returns current.
  for (const SpinTier& s : kSpinTiers)
    if (s.tier == tier) return s.either && roll > kForwardRoll ? -s.speed : s.speed;
  return current;
}

void ObstacleSelfRotate::OnEnable() {
  trailDue_ = GetWorld().time.time + kTrailDelay;
  GMI = GameManager::ManagerInstance;
  RNG = engine::Random::RandomInt(0, 100);
  if (GMI) GMI->ObstacleRotationSpeed = TierSpeed(GMI->DifficultyTier, RNG, GMI->ObstacleRotationSpeed);
}

void ObstacleSelfRotate::OnFrame() {
  if (trailDue_ < 0 || GetWorld().time.time < trailDue_) return;
  trailDue_ = -1;
  Emit(MWT, true);
  Emit(MWTDouble, true);
}

void ObstacleSelfRotate::OnPhysicsStep() {
  if (!GMI) return;
  const float dt = GetWorld().time.fixedDeltaTime;
  engine::GameObject& o = Object();
  // The turn is multiplied on the right, so it is about the obstacle's own axis and leaves Up(),
  // the line it sinks along, unchanged.
  o.SetLocalRotation(o.LocalRotation() *
                     glm::angleAxis(glm::radians(GMI->ObstacleRotationSpeed * dt), engine::Vec3(0, 1, 0)));
  if (Sinks(GMI->DifficultyTier)) o.Translate(-o.Up() * (kSinkSpeed * dt));
}

// Back in the pool: no trail left hanging from where it was.
void ObstacleSelfRotate::OnDisable() {
  trailDue_ = -1;
  if (Object().PendingDestroy()) return;  // the trails, children, are gone already
  Emit(MWT, false);
  Emit(MWTDouble, false);
}

void ObstacleSelfRotate::Reflect(engine::Reflector& r) {
  r.Field("MWT", MWT);
  r.Field("MWTDouble", MWTDouble);
  r.Field("TrailMaterial", TrailMaterial);
  r.Field("GMI", GMI);
  r.Field("RNG", RNG);
  r.Field("WaitAlpha", WaitAlpha);
  r.Value("trailDue", [this] { return engine::Json(trailDue_); });
}

}  // namespace game
