#pragma once
// The paper plane's flight control (Movement, with the paper plane's ways).

#include "engine/Physics.h"
#include "engine/Routine.h"
#include "game/player/Movement.h"

namespace game {

class PlaneMovement final : public Movement {
  SKY_COMPONENT(PlaneMovement)
 public:
  PlaneMovement();

  engine::MeshCollider* PlaneCollider = nullptr;  // read by nobody here; the shape switch swaps it
  static PlaneMovement* instance;
  static engine::RoutineHandle Gravity;  // the running gravity suspension

  void OnCreate() override;
  void OnFrame() override { FeedClimb(); }
  void OnDestroy() override;

  // Suspends the paper plane's gravity for 3 s; a second call restarts the wait.
  static void GravityControl();

 private:
  void ReflectCollider(engine::Reflector& r) override;
  void ReflectClassWide(engine::Reflector& r) override;
};

}  // namespace game
