#pragma once
// The shield on the second plane (see ShieldBearer for the rules).

#include "engine/Physics.h"
#include "game/hits/ShieldBearer.h"

namespace game {

class WrightShield final : public ShieldBearer {
  SKY_COMPONENT(WrightShield)
 public:
  engine::BoxCollider* Collider = nullptr;  // set by the scene; nothing reads it

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
