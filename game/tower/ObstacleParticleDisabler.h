#pragma once
// On each pooled obstacle burst: half a second after it goes off it switches
// itself off, back among the idle bursts that take the next broken
// obstacle's colour.

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class ObstacleParticleDisabler final : public engine::Component {
  SKY_COMPONENT(ObstacleParticleDisabler)
 public:
  // No frame calls: all it does is start its routine when enabled.
  ObstacleParticleDisabler() : Component(false) {}
  static constexpr float kLife = 0.5f;

  void OnEnable() override;

 private:
  engine::Routine Expire();
};

}  // namespace game
