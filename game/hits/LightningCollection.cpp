/*
 * Ends a lightning pick-up's flight: plays the collection sound if one is available, then switches
 * the object off.
 */
#include "game/hits/LightningCollection.h"

#include "engine/Reflect.h"
#include "game/menus/AudioManager.h"

namespace game {

void LightningCollection::Finish() {
  if (const AudioManager* am = AudioManager::AMInstance)
    if (am->SFXSource && am->LightningCollection)
      am->SFXSource->PlayOneShot(am->LightningCollection);
  Object().SetActive(false);
}

}  // namespace game
