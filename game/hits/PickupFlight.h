#pragma once
// What the four pick-ups share. A pick-up does not wait to be hit: once a
// plane's collection radius reaches it, it flies to that plane in repeating
// calls, shrinks with its own scale animation and, at the animation's end
// (Disable, bound in the scene), sounds and vanishes. What it gives is decided
// on the plane's side when the two volumes touch.

#include <string_view>

#include "engine/Animator.h"
#include "engine/Component.h"

namespace game {

class PickupFlight : public engine::Component {
 public:
  // The flight: one step every 0.01 s, each at most 10 x the frame's time.
  static constexpr float kStepPeriod = 0.01f;
  static constexpr float kStepSpeed = 10.0f;

  // ---- fields, in declared order (the crystal's, magnet's and shield's
  // CollectionParticleSystem sits in the concrete classes) ----
  engine::GameObject* Plane = nullptr;   // the paper plane, found by the tag "Player"
  engine::GameObject* Wright = nullptr;  // the second plane, by "WrightFlyer"
  engine::Animator* anim = nullptr;      // plays the scale animation
  bool Switched = false;                 // has noticed that the second plane is the one in use

  // Placed on the tower: finds the planes (only the one in use is live).
  void OnEnable() override;
  // Follows the shop's plane switch.
  void OnFrame() override;
  // Ends every flight step still repeating.
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Reflect(engine::Reflector& r) override;

  // One step towards the paper plane / the second plane (repeating calls).
  void Collect();
  void CollectWright();
  // Ends the collection: sound, the crystal's burst, deactivation.
  void Disable();

 protected:
  PickupFlight() = default;
  virtual std::string_view ScaleState() const = 0;
  // Crystals look an empty plane reference up again before each step.
  virtual bool RefindsPlane() const { return false; }
  // The sound, the burst and what is switched off.
  virtual void Finish() = 0;
  // The haptic pulse that goes with the sound (a power-up's unless overridden).
  virtual int PulseMs() const;
  virtual void ReflectParticleSystem(engine::Reflector& r) { (void)r; }
  // The plane the last step flew towards (null before the first).
  engine::GameObject* FlyingTo() const { return flyingTo_; }

 private:
  void StepTowards(engine::GameObject*& target, std::string_view tag);
  engine::GameObject* flyingTo_ = nullptr;
};

}  // namespace game
