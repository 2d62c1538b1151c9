#include "game/hits/CrystalCollection.h"

#include "engine/Reflect.h"
#include "game/menus/AudioManager.h"
#include "game/tower/ObjectPooler.h"

namespace game {

void CrystalCollection::Finish() {
  if (const AudioManager* am = AudioManager::AMInstance)
    if (am->CrystalSource && am->CrystalCollection)
      am->CrystalSource->PlayOneShot(am->CrystalCollection);
  engine::GameObject& self = Object();
  if (CollectionParticleSystem) {
    ObjectPooler* pooler = ObjectPooler::Instance;
    const std::string& name = CollectionParticleSystem.name;
    if (!pooler || !pooler->SpawnFromPool(name, self.Position(), self.Rotation()))
      GetWorld().Instantiate(CollectionParticleSystem, self.Position(), self.Rotation());
  }
  self.SetActive(false);
}

void CrystalCollection::ReflectParticleSystem(engine::Reflector& r) {
  r.Value("CollectionParticleSystem", [this] {
    return CollectionParticleSystem ? engine::Json(CollectionParticleSystem.name)
                                    : engine::Json(nullptr);
  });
}

}  // namespace game
