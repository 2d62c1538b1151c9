/*
 * Destroys its object once unseen, unless destruction is already pending.
 */
#include "game/tower/ObjectDestroyer.h"

#include "engine/World.h"

namespace game {

void ObjectDestroyer::OnUnseen() {
  if (!Object().PendingDestroy()) GetWorld().Destroy(Object());
}

}  // namespace game
