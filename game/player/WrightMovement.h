#pragma once
// The second plane's flight control: the paper plane's twin (Movement), with
// its own class-wide references. It differs where the biplane does: several
// renderers switched together, no respawn model, the score kept through a
// respawn, and the climb animation fed after every other per-frame update.

#include "engine/Physics.h"
#include "engine/Routine.h"
#include "game/player/Movement.h"

namespace game {

class WrightMovement final : public Movement {
  SKY_COMPONENT(WrightMovement)
 public:
  WrightMovement();

  engine::BoxCollider* PlaneCollider = nullptr;  // read by nobody here
  static WrightMovement* instance;
  static engine::RoutineHandle Gravity;

  void OnCreate() override;
  void OnLateFrame() override { FeedClimb(); }
  void OnDestroy() override;

  // Suspends the second plane's gravity for 3 s; a second call restarts the wait.
  static void WrightGravityControl();

 private:
  void ReflectCollider(engine::Reflector& r) override;
  void ReflectClassWide(engine::Reflector& r) override;
};

}  // namespace game
