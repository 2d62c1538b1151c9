#pragma once
// A magnet on the tower: flies to the plane that reached it and vanishes with its holder.

#include "engine/World.h"
#include "game/hits/PickupFlight.h"

namespace game {

class MagnetCollection final : public PickupFlight {
  SKY_COMPONENT(MagnetCollection)
 public:
  static constexpr std::string_view kScaleState = "MagnetScale";
  engine::ObjectTemplate CollectionParticleSystem;  // set in the scene; nothing uses it

 protected:
  std::string_view ScaleState() const override { return kScaleState; }
  void Finish() override;
  void ReflectParticleSystem(engine::Reflector& r) override;
};

}  // namespace game
