#pragma once
// The boost sphere is a volume of its own on a child of the plane, and contacts
// reach only the volume's own object. This passes the obstacles it touches on
// to the plane's boost component, which smashes them while a boost runs, and
// lets each obstacle score itself on the sphere first.

#include "engine/Component.h"

namespace game {

class PlaneBoost;

class BoostRadiusRelay final : public engine::Component {
  SKY_COMPONENT(BoostRadiusRelay)
 public:
  PlaneBoost* Boost = nullptr;  // the plane's boost component

  void OnTriggerEnter(engine::Collider& other) override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
