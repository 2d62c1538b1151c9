/*
 * Deactivates rather than destroys, so a pool's pointer to the object stays valid.
 */
#include "game/tower/ObjectDisabler.h"

#include "engine/GameObject.h"

namespace game {

void ObjectDisabler::OnUnseen() {
  Object().SetActive(false);
}

}  // namespace game
