/*
 * Removes obstacles that touch this trigger, playing the explosion sound only once the game has
 * started. Other tags are ignored.
 */
#include "game/hits/InvincibiltyExplosions.h"

#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/tower/ObjectPooler.h"

namespace game {

void InvincibiltyExplosions::OnStart() {
  OPI = ObjectPooler::Instance;
}

void InvincibiltyExplosions::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.Object();
  if (o.Tag() != "Obstacle") return;
  const GameManager* gm = GameManager::ManagerInstance;
  // Only the sound depends on the run state and the audio references; the obstacle is switched off
  // below even when there is no GameManager.
  if (gm && gm->StartGame && SFXSource && Explosion) SFXSource->PlayOneShot(Explosion);
  o.SetActive(false);
}

void InvincibiltyExplosions::Reflect(engine::Reflector& r) {
  r.Field("SFXSource", SFXSource);
  r.Field("Explosion", Explosion);
  r.Field("OPI", OPI);
}

}  // namespace game
