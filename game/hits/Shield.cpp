/*
 * Reports the collider first, then the fields shared through ShieldBearer.
 */
#include "game/hits/Shield.h"

#include "engine/Reflect.h"

namespace game {

void Shield::Reflect(engine::Reflector& r) {
  r.Field("Collider", Collider);
  ReflectShared(r);
}

}  // namespace game
