#pragma once
// What both planes' shields share: a shield pick-up touching the plane raises
// `GameManager.Shield` and shows the bubble for nine seconds, with three
// warnings in the last three. A second pick-up starts the nine seconds again.
// `Shield` (paper plane) and `WrightShield` (second plane) differ only in the
// type of the collider the scene hands them.

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace game {

class ObjectPooler;

class ShieldBearer : public engine::Component {
 public:
  static constexpr float kWarnAfter = 6.0f;  // the first warning, from the pick-up
  static constexpr int kWarnings = 3;
  static constexpr float kWarnEvery = 1.0f;

  // ---- fields, in declared order after the twin's `Collider` ----
  engine::Animator* ShieldAnimator = nullptr;  // the bubble's; "ShieldAlert"
  engine::AudioSource* ShieldSource = nullptr;
  engine::AudioClipRef ShieldAlert;
  engine::RoutineHandle Shierudo;               // the shield routine last started; never cleared
  engine::GameObject* ShieldRadius = nullptr;   // the bubble
  engine::ParticleSystem* ObstacleParticles = nullptr;  // nothing reads it
  ObjectPooler* OPI = nullptr;

  void OnStart() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // What a shield pick-up does: the nine seconds from now, in place of any running.
  void TakeShield();
  // Ends a shield at once: bubble away, flag down.
  void StopShield();
  engine::Routine ShieldUp();

 protected:
  void ReflectShared(engine::Reflector& r);

 private:
  bool up_ = false;  // this plane's shield routine is between its first and last step
};

}  // namespace game
