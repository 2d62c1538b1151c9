/*
 * Reflects this shield's own collider first, then whatever ReflectShared adds.
 */
#include "game/hits/WrightShield.h"

#include "engine/Reflect.h"

namespace game {

void WrightShield::Reflect(engine::Reflector& r) {
  r.Field("Collider", Collider);
  ReflectShared(r);
}

}  // namespace game
