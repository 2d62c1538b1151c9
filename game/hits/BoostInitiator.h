#pragma once
// Re-arms a boost gate: a pick-up switches the gate's trigger off, and the
// gate comes round again from its pool.

#include "engine/Component.h"

namespace game {

class BoostInitiator final : public engine::Component {
  SKY_COMPONENT(BoostInitiator)
 public:
  engine::GameObject* Boost = nullptr;  // the gate's trigger volume, tagged "Boost"

  // The gate is handed out again: its trigger is switched back on.
  void OnEnable() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
