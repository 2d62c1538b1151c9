#pragma once
// On the stage-up sparks: each stage-up switches them on; they play for 8 s
// and then switch themselves off, so the next stage-up can show them again.

#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace game {

class StageSparksDisabler final : public engine::Component {
  SKY_COMPONENT(StageSparksDisabler)
 public:
  // No frame calls: all it does is start its routine when enabled.
  StageSparksDisabler() : Component(false) {}
  static constexpr float kLife = 8.0f;

  engine::ParticleSystem* StageSparks = nullptr;

  void OnEnable() override;
  void Reflect(engine::Reflector& r) override;

 private:
  engine::Routine Sparkle();
};

}  // namespace game
