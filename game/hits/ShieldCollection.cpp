/*
 * Ends a shield pick-up's flight with the audio manager's shield sound, when there is one, and
 * switches the pick-up off.
 */
#include "game/hits/ShieldCollection.h"

#include "engine/Reflect.h"
#include "game/menus/AudioManager.h"

namespace game {

void ShieldCollection::Finish() {
  if (const AudioManager* am = AudioManager::AMInstance)
    if (am->SFXSource && am->Shield) am->SFXSource->PlayOneShot(am->Shield);
  // Disabling the object leads to PickupFlight::OnDisable, which cancels the repeating steps.
  Object().SetActive(false);
}

void ShieldCollection::ReflectParticleSystem(engine::Reflector& r) {
  r.Value("CollectionParticleSystem", [this] {
    return CollectionParticleSystem ? engine::Json(CollectionParticleSystem.name)
                                    : engine::Json(nullptr);
  });
}

}  // namespace game
