#pragma once
// A lightning pick-up on the tower: flies to the plane that reached it and vanishes.

#include "engine/World.h"
#include "game/hits/PickupFlight.h"

namespace game {

class LightningCollection final : public PickupFlight {
  SKY_COMPONENT(LightningCollection)
 public:
  static constexpr std::string_view kScaleState = "LightningScale";

 protected:
  std::string_view ScaleState() const override { return kScaleState; }
  void Finish() override;
};

}  // namespace game
