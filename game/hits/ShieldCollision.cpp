#include "game/hits/ShieldCollision.h"

#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/tower/ObjectPooler.h"
#include "game/tower/ObstacleExplosions.h"

namespace game {

void ShieldCollision::OnStart() {
  OPI = ObjectPooler::Instance;
}

void ShieldCollision::Bump() {
  if (ShieldAnimator) ShieldAnimator->Play("ShieldCollision");
  if (ShieldSource && ShieldHit) ShieldSource->PlayOneShot(ShieldHit);
}

void ShieldCollision::OnTriggerEnter(engine::Collider& other) {
  const GameManager* gm = GameManager::ManagerInstance;
  if (!gm || !gm->Shield) return;
  engine::GameObject& o = other.Object();
  if (o.Tag() == "Obstacle") {
    if (gm->Vibrate)
      if (engine::Haptics* h = GetWorld().services.haptics) h->Vibrate(kHitPulseMs);
    Bump();
    // The obstacle scores itself; it must hear the bubble before it goes.
    if (auto* scored = o.GetComponent<ObstacleExplosions>())
      if (auto* bubble = GetComponent<engine::Collider>()) scored->Reached(*bubble);
    o.SetActive(false);
  }
  // The blast stays: it may still kill the plane, and it clears obstacles.
  if (o.Tag() == "MineExplosion") Bump();
}

void ShieldCollision::Reflect(engine::Reflector& r) {
  r.Field("ShieldSource", ShieldSource);
  r.Field("ShieldHit", ShieldHit);
  r.Field("ShieldAnimator", ShieldAnimator);
  r.Field("OPI", OPI);
}

}  // namespace game
