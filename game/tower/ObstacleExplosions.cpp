/*
 * Answers trigger contacts on an obstacle with a pooled burst in the obstacle's colour. A boost
 * radius or shield also earns a point and feeds the streak, while a mine contact switches the
 * obstacle off. Contacts passed in through Reached take the same path as the engine's own trigger
 * calls.
 */
#include "game/tower/ObstacleExplosions.h"

#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "engine/SaturatingInt.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/tower/ObjectPooler.h"

namespace game {

void ObstacleExplosions::OnStart() {
  OPI = ObjectPooler::Instance;
  GMI = GameManager::ManagerInstance;
}

// The obstacle's colour goes to the waiting bursts, and one of them goes off at `at`.
void ObstacleExplosions::Burst(engine::Vec3 at) {
  if (!OPI) return;
  if (ObstacleRenderer && ObstacleRenderer->sharedMaterial && !OPI->ObstacleParticleRenderers.empty())
    ObstacleColor = ObstacleRenderer->sharedMaterial->GetColor("_BaseColor");
  // Tinting has to precede the hand-out, since a burst already playing keeps its old colour.
  if (!OPI->ObstacleParticleRenderers.empty()) OPI->TintIdleBursts(ObstacleColor);
  OPI->SpawnObstacleParticleFromPool("ObstacleParticle", at, engine::Quat(1, 0, 0, 0));
}

void ObstacleExplosions::OnTriggerEnter(engine::Collider& other) {
  if (!GMI) return;
  const std::string& tag = other.Object().Tag();
  if ((tag == "BoostRadius" || tag == "Shield") && !GMI->Dead) {
    const int64_t step = GetWorld().time.stepCount;
    // If the same collider arrives by both routes in step 120, it scores once; a different
    // collider in that step still counts.
    if (lastBy_ == &other && lastStep_ == step) return;  // already relayed this step
    lastBy_ = &other;
    lastStep_ = step;
    Burst(other.Object().Position());
    if (GMI->StartGame && !GMI->Demo) {
      GMI->Score = engine::SaturatingAdd(GMI->Score, 1);  // a score set at INT_MAX stays there
      if (GMI->ScoreText) GMI->ScoreText->SetInt(GMI->Score);
      GMI->Streak();
    }
  }
  // Not gated by Dead, so this also works after the run is lost.
  if (tag == "MineObstacle") {
    Burst(Object().Position());
    Object().SetActive(false);
  }
}

void ObstacleExplosions::Reached(engine::Collider& by) {
  if (IsLive()) OnTriggerEnter(by);
}

void ObstacleExplosions::Reflect(engine::Reflector& r) {
  r.Field("ObstacleRenderer", ObstacleRenderer);
  r.Field("ObstacleMaterial", ObstacleMaterial);
  r.Field("OPI", OPI);
  r.Field("GMI", GMI);
  r.Value("ObstacleColor", [this] { return engine::ToJson(ObstacleColor); });
}

}  // namespace game
