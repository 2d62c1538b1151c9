#pragma once
// The second plane's boost and fever (the shared rules are in PlaneBoost).

#include "engine/Physics.h"
#include "game/hits/PlaneBoost.h"

namespace game {

class WrightBoostAndShield final : public PlaneBoost {
  SKY_COMPONENT(WrightBoostAndShield)
 public:
  engine::BoxCollider* Collider = nullptr;  // set in the scene; nothing uses it

  static WrightBoostAndShield* instance;
  static engine::RoutineHandle Fever;  // the fever last started

  void OnCreate() override;
  void OnDestroy() override;

  // Starts a fever on the second plane (the streak calls it).
  static void FeverMode();

 protected:
  void SuspendGravity() override;
  engine::RoutineHandle& FeverHandle() override { return Fever; }
  void ReflectCollider(engine::Reflector& r) override;
  void ReflectInstances(engine::Reflector& r) override;

 private:
  void FeverModeOp() { FeverMode(); }
};

}  // namespace game
