#pragma once
// Carries both planes around the tower: the rig this sits on turns about the
// tower's axis while a run is under way or the menu shows its demo flight.
// After a continue (or a death) it snaps back to where the scene began.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace game {

class GameManager;

class Orbit final : public engine::Component {
  SKY_COMPONENT(Orbit)
 public:
  // ---- fields, in declared order ----
  engine::GameObject* Cylinder = nullptr;  // the tower's centre object
  engine::GameObject* Plane = nullptr;     // the paper plane
  engine::GameObject* Wright = nullptr;    // the second plane
  GameManager* GMI = nullptr;
  // World positions at the first frame; never updated.
  engine::Vec3 StartingPosition{0};
  engine::Vec3 PlanePosition{0};
  engine::Vec3 WrightPosition{0};

  // The rig turns about this axis, so the planes circle clockwise seen from above.
  static constexpr engine::Vec3 kAxis{0, -1, 0};

  void OnStart() override;
  void OnLateFrame() override;
  void Reflect(engine::Reflector& r) override;

  // After a continue: 0.5 s later the rig and both planes go back to their start.
  void Reorient();
  // After a death: 0.5 s later the rig goes back; the planes keep their place in it.
  void ReorientFromDeath();
  // One step: turns the rig by the frame time times the orbit speed, in degrees.
  void OrbitAround();

  engine::Routine WaitToReOrient();
  engine::Routine WaitToReOrientFromDeath();

 private:
  void ResetRig();
};

}  // namespace game
