#pragma once
// Banks the drawn plane into its turn around the tower. The turn is measured,
// not assumed: the plane's heading this frame against the last, so the demo
// orbit, a run at 10 and a boost's faster orbit each lean as far as they turn.
// It only sets the animator's "Bank"; the pose it drives lives on the
// drawing-only model, so the colliders never tip.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Animator;
}

namespace game {

class PlaneBank final : public engine::Component {
  SKY_COMPONENT(PlaneBank)
 public:
  // A turn this fast (degrees a second) or faster gives the full bank.
  static constexpr float kTurnAtFullBank = 200;
  // Climbing tightens the bank by up to this share, sinking eases it as much.
  static constexpr float kClimbShare = 0.3f;
  // Faster than this is a snap back to the start, not a turn.
  static constexpr float kTurnCeiling = 1000;
  // "Bank" follows the turn with this damping (seconds).
  static constexpr float kDampTime = 0.2f;

  engine::Animator* anim = nullptr;  // the plane's own; found at the first frame if unset

  void OnStart() override;
  void OnEnable() override;
  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;

  // The target "Bank" (-1..1) for a turn rate (degrees a second, positive
  // clockwise seen from above) and the clamped vertical speed.
  static float BankFor(float turnRate, float vSpeed);

 private:
  engine::Vec3 lastHeading_{0};
  bool haveHeading_ = false;
};

}  // namespace game
