#pragma once
// On the wreck a death leaves: thrown sideways when it appears, removed once
// no camera sees it.

#include "engine/Component.h"
#include "engine/Physics.h"

namespace game {

class RagdollDestroyer final : public engine::Component {
  SKY_COMPONENT(RagdollDestroyer)
 public:
  static constexpr engine::Vec3 kThrow{-200, 0, 0};  // world axes, an impulse

  engine::Rigidbody* rigid = nullptr;

  void OnEnable() override;
  void OnUnseen() override;
  // A wreck hidden by a retry or the return home is never shown again.
  void OnDisable() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
