#pragma once
// The shield on the paper plane (see ShieldBearer for the rules).

#include "engine/Physics.h"
#include "game/hits/ShieldBearer.h"

namespace game {

class Shield final : public ShieldBearer {
  SKY_COMPONENT(Shield)
 public:
  engine::MeshCollider* Collider = nullptr;  // set by the scene; nothing reads it

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
