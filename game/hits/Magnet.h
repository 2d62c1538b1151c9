#pragma once
// The magnet: a magnet pick-up widens the plane's collection sphere from 2 to
// 6 for 5.6 s, humming in between. A second pick-up starts it all again.
//
// Each plane's collection radius carries one. `instance` is the one created
// last, as the flight control expects; `StopAll` reaches every plane's, so
// home and retry end the magnet whichever plane picked it up.

#include <array>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Routine.h"

namespace game {

class Magnet final : public engine::Component {
  SKY_COMPONENT(Magnet)
 public:
  static constexpr float kNormalRadius = 2.0f;
  static constexpr float kWideRadius = 6.0f;
  static constexpr float kHumAfter = 0.6f;
  static constexpr float kHumFor = 4.7f;
  static constexpr float kFadeFor = 0.3f;

  // ---- fields, in declared order ----
  engine::GameObject* MagnetRadius = nullptr;  // the field a player sees
  engine::AudioSource* MagnetSource = nullptr;
  engine::RoutineHandle Magnezz;  // the magnet routine last started; never cleared
  engine::SphereCollider* Collider = nullptr;  // found on this object at the first frame
  static Magnet* instance;

  void OnCreate() override;
  void OnDestroy() override;
  void OnStart() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Reflect(engine::Reflector& r) override;

  // What a magnet pick-up does: 5.6 s from now, in place of any running.
  void TakeMagnet();
  // Ends a magnet at once; the hum is the caller's to stop.
  void StopMagnet();
  engine::Routine MagnetEnhancement();
  // StopMagnet on every magnet that exists.
  static void StopAll();

 private:
  void SetRadius(float r);
  void FindCollider();
  static std::array<Magnet*, 4> all_;  // one per plane; fixed so no call allocates
};

}  // namespace game
