#pragma once
// A cloud sinks past the tower, at its own speed or, during a boost, at the
// boosted tower's pace, and goes back to its pool once no camera sees it.

#include "engine/Component.h"

namespace game {

class GameManager;

class CloudMovement final : public engine::Component {
  SKY_COMPONENT(CloudMovement)
 public:
  // Units per second while a boost runs, whatever the clouds' own speed.
  static constexpr float kBoostSpeed = 10;

  GameManager* GMI = nullptr;  // taken at the first frame

  void OnStart() override;
  void OnPhysicsStep() override;
  // Out of sight: switched off, which hands it back to its pool.
  void OnUnseen() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
