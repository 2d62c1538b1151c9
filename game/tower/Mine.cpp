/*
 * Turns a direct hit by the plane into an explosion, and holds the blast function that the
 * proximity fuse also uses. OnStart stores the main camera, and a collision later passes it to
 * SetOffBlast as the one to shake. The mine is switched off last, once its position and rotation
 * have been handed to the blast.
 */
#include "game/tower/Mine.h"

#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "game/menus/AudioManager.h"
#include "game/tower/ObjectPooler.h"
#include "game/tower/ParticleDestroyer.h"

namespace game {

engine::GameObject* SetOffBlast(engine::World& world, const engine::ObjectTemplate& blast,
                                engine::Vec3 position, engine::Quat rotation,
                                engine::GameObject* parent, const engine::AudioClipRef& bang,
                                bool quiet, engine::Camera* shake) {
  engine::GameObject* copy = nullptr;
  if (ObjectPooler* pooler = ObjectPooler::Instance)
    copy = pooler->SpawnFromPool(blast.name, position, rotation);
  // Reached when there is no pooler, no pool of that name or an empty one. If the template is
  // unset too, copy stays null and the result is null, yet the bang and the shake still happen.
  if (!copy && blast) {
    copy = &world.Instantiate(blast, position, rotation, parent);
    copy->AddComponent<ParticleDestroyer>();  // made outside a pool: it must go again
  }
  if (!quiet && bang)
    if (AudioManager* am = AudioManager::AMInstance; am && am->SFXSource) am->SFXSource->PlayOneShot(bang);
  if (shake) shake->Shake(Mine::kShakeMagnitude, Mine::kShakeTime);
  return copy;
}

void Mine::OnStart() {
  CSI = GetWorld().mainCamera;
}

void Mine::OnCollisionEnter(engine::Collider& other) {
  // Only the paper plane's tag: the second plane sets mines off by coming near.
  if (!other.Object().CompareTag("Player")) return;
  engine::GameObject& self = Object();
  SetOffBlast(GetWorld(), MineExplosion, self.Position(), self.Rotation(), nullptr, Explosion,
              false, CSI);
  self.SetActive(false);
}

void Mine::Reflect(engine::Reflector& r) {
  r.Value("MineExplosion", [this] {
    return MineExplosion ? engine::Json(MineExplosion.name) : engine::Json(nullptr);
  });
  r.Field("Shake", Shake);
  r.Field("SFXSource", SFXSource);
  r.Field("Explosion", Explosion);
  r.Field("CSI", CSI);
}

}  // namespace game
