#pragma once
// On the wider volume round each mine: a live plane coming near makes the
// mine flicker and blow up 1.5 s later (three warning blips in a run, none in
// the menu's demo flight, which also blows up without a sound).

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace game {

class MineProximity final : public engine::Component {
  SKY_COMPONENT(MineProximity)
 public:
  static constexpr float kDemoFuse = 1.5f;
  static constexpr int kFlickers = 3;
  static constexpr float kFlickerGap = 0.5f;

  engine::Animator* MineAnimator = nullptr;
  engine::ObjectTemplate MineExplosion;
  engine::Camera* Shake = nullptr;           // nothing reads it
  engine::AudioSource* SFXSource = nullptr;  // nothing reads it
  engine::AudioClipRef Explosion;
  engine::AudioClipRef Flicker;
  engine::Camera* CSI = nullptr;  // the main camera, taken at the first frame

  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Reflect(engine::Reflector& r) override;

 private:
  // Every approach starts one; the first boom switches the mine off, which
  // ends the others with it.
  engine::Routine FlickerAndBoom();
};

}  // namespace game
