#pragma once
// A crystal on the tower: flies to the plane that reached it, bursts and vanishes.

#include "engine/World.h"
#include "game/hits/PickupFlight.h"

namespace game {

class CrystalCollection final : public PickupFlight {
  SKY_COMPONENT(CrystalCollection)
 public:
  static constexpr std::string_view kScaleState = "CrystalsScale";
  // A burst made where the crystal vanishes; handed out from the pool of the
  // same name when there is one, so collecting never allocates.
  engine::ObjectTemplate CollectionParticleSystem;

  void OnEnable() override;
  // True the first time it is asked since the crystal was placed. A crystal
  // chasing a plane that slides away with the tower can touch it, lose it and
  // touch it again while it shrinks; it is still one crystal.
  bool TakeCount();
  bool Counted() const { return counted_; }
  // Its collection sound has played since it was placed.
  bool Chimed() const { return chimed_; }

 protected:
  std::string_view ScaleState() const override { return kScaleState; }
  bool RefindsPlane() const override { return true; }
  void Finish() override;
  int PulseMs() const override;
  void ReflectParticleSystem(engine::Reflector& r) override;

 private:
  bool counted_ = false;
  bool chimed_ = false;
};

}  // namespace game
