/*
 * Turns the rig about the tower's centre frame by frame and puts it back on request. The first
 * frame records where the rig and the planes stand; after that the late frame steps the angle
 * while the game manager's flags allow it, and two delayed routines restore the recorded
 * positions. Without a manager or a Cylinder the rig does not turn.
 */
#include "game/player/Orbit.h"

#include <cmath>

#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/core/GameManager.h"

namespace game {

namespace {
constexpr float kReorientDelay = 0.5f;
}  // namespace

void Orbit::OnStart() {
  GMI = GameManager::ManagerInstance;
  StartingPosition = Object().Position();
  if (Plane) PlanePosition = Plane->Position();
  if (Wright) WrightPosition = Wright->Position();
}

void Orbit::OnLateFrame() {
  if (!GMI) return;
  // Two independent tests: a frame that passes both turns the rig twice.
  if (GMI->StartGame && !GMI->Restart) OrbitAround();
  if (GMI->Demo) OrbitAround();
}

void Orbit::OrbitAround() {
  if (!Cylinder || !GMI) return;
  // A frame of 0.02 s at an orbit speed of 10 turns the rig by 0.2 degrees.
  const float degrees = GetWorld().time.deltaTime * GMI->PlaneOrbitSpeed;
  const engine::Quat turn = glm::angleAxis(glm::radians(degrees), kAxis);
  const engine::Vec3 centre = Cylinder->Position();
  engine::GameObject& rig = Object();
  // The same turn is applied to the offset from the centre and to the rotation, so the rig keeps
  // its distance and its facing relative to the tower.
  rig.SetPositionAndRotation(centre + turn * (rig.Position() - centre), turn * rig.Rotation());
}

// Only the position was recorded at the start; the rotation goes back to identity, so the rig is
// expected to begin unrotated.
void Orbit::ResetRig() {
  Object().SetPositionAndRotation(StartingPosition, engine::Identity());
}

void Orbit::Reorient() {
  StartRoutine(WaitToReOrient());
}

void Orbit::ReorientFromDeath() {
  StartRoutine(WaitToReOrientFromDeath());
}

engine::Routine Orbit::WaitToReOrient() {
  co_await Wait(kReorientDelay);
  ResetRig();
  // The planes follow the rig's reset because these are world positions: moving the rig afterwards
  // would carry the planes off them.
  if (Plane) Plane->SetPosition(PlanePosition);
  if (Wright) Wright->SetPosition(WrightPosition);
}

engine::Routine Orbit::WaitToReOrientFromDeath() {
  co_await Wait(kReorientDelay);
  ResetRig();
}

void Orbit::Reflect(engine::Reflector& r) {
  r.Field("Cylinder", Cylinder);
  r.Field("Plane", Plane);
  r.Field("Wright", Wright);
  r.Field("GMI", GMI);
  r.Field("StartingPosition", StartingPosition);
  r.Field("PlanePosition", PlanePosition);
  r.Field("WrightPosition", WrightPosition);
  // The rig itself, and the body of whichever plane is flying (the paper
  // plane unless only the second plane is live).
  r.Value("rigPosition", [this] { return engine::ToJson(Object().Position()); });
  r.Value("rigAngle", [this] {
    // Degrees turned about the downward axis since the start, 0..360.
    const engine::Vec3 f = Object().Forward();
    // A forward of (-1, 0, 0) gives 90; (1, 0, 0) gives -90, which the next line makes 270.
    float a = glm::degrees(std::atan2(-f.x, f.z));
    if (a < 0) a += 360;
    return engine::FloatJson(a);
  });
  // Picks the first live plane that has a body, Plane before Wright. The values below ask again
  // for each reading, so they follow a change of plane.
  auto body = [this]() -> engine::Rigidbody* {
    for (engine::GameObject* p : {Plane, Wright})
      if (p && p->IsLive())
        if (auto* b = p->GetComponent<engine::Rigidbody>()) return b;
    return nullptr;
  };
  r.Value("velocity", [body] {
    auto* b = body();
    return b ? engine::ToJson(b->velocity) : engine::Json(nullptr);
  });
  r.Value("useGravity", [body] {
    auto* b = body();
    return b ? engine::Json(b->useGravity) : engine::Json(nullptr);
  });
  r.Value("isKinematic", [body] {
    auto* b = body();
    return b ? engine::Json(b->isKinematic) : engine::Json(nullptr);
  });
  r.Value("position", [body] {
    auto* b = body();
    return b ? engine::ToJson(b->Object().Position()) : engine::Json(nullptr);
  });

  r.Op("Reorient", this, &Orbit::Reorient);
  r.Op("ReorientFromDeath", this, &Orbit::ReorientFromDeath);
  r.Op("OrbitAround", this, &Orbit::OrbitAround);
}

}  // namespace game
