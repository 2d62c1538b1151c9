#pragma once
// On the shield bubble: while the shield is up, an obstacle the bubble meets
// is smashed (the obstacle scores itself), and a mine blast only bumps the
// bubble; whether the blast kills is the collision control's call.

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Component.h"

namespace game {

class ObjectPooler;

class ShieldCollision final : public engine::Component {
  SKY_COMPONENT(ShieldCollision)
 public:
  static constexpr int kHitPulseMs = 5;

  engine::AudioSource* ShieldSource = nullptr;
  engine::AudioClipRef ShieldHit;
  engine::Animator* ShieldAnimator = nullptr;  // "ShieldCollision"
  ObjectPooler* OPI = nullptr;

  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Reflect(engine::Reflector& r) override;

 private:
  void Bump();
};

}  // namespace game
