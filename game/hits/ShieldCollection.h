#pragma once
// A shield on the tower: flies to the plane that reached it and vanishes.

#include "engine/World.h"
#include "game/hits/PickupFlight.h"

namespace game {

class ShieldCollection final : public PickupFlight {
  SKY_COMPONENT(ShieldCollection)
 public:
  static constexpr std::string_view kScaleState = "ShieldScale";
  engine::ObjectTemplate CollectionParticleSystem;  // set in the scene; nothing uses it

 protected:
  std::string_view ScaleState() const override { return kScaleState; }
  void Finish() override;
  void ReflectParticleSystem(engine::Reflector& r) override;
};

}  // namespace game
