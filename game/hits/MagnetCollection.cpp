#include "game/hits/MagnetCollection.h"

#include "engine/Reflect.h"
#include "game/menus/AudioManager.h"

namespace game {

void MagnetCollection::Finish() {
  if (const AudioManager* am = AudioManager::AMInstance)
    if (am->SFXSource && am->MagnetCollection) am->SFXSource->PlayOneShot(am->MagnetCollection);
  // The pick-up is a child of the object the pool hands out.
  engine::GameObject& self = Object();
  (self.Parent() ? *self.Parent() : self).SetActive(false);
}

void MagnetCollection::ReflectParticleSystem(engine::Reflector& r) {
  r.Value("CollectionParticleSystem", [this] {
    return CollectionParticleSystem ? engine::Json(CollectionParticleSystem.name)
                                    : engine::Json(nullptr);
  });
}

}  // namespace game
