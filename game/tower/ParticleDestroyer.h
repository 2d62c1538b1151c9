#pragma once
// On a short-lived effect made outside any pool: it removes itself 2 s after
// it appears, so copies never pile up in the scene.

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class ParticleDestroyer final : public engine::Component {
  SKY_COMPONENT(ParticleDestroyer)
 public:
  // No frame calls: all it does is start its routine when enabled.
  ParticleDestroyer() : Component(false) {}
  static constexpr float kLife = 2.0f;

  void OnEnable() override;

 private:
  engine::Routine Expire();
};

}  // namespace game
