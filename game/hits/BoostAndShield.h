#pragma once
// The paper plane's boost and fever (the shared rules are in PlaneBoost).

#include "engine/Physics.h"
#include "game/hits/PlaneBoost.h"

namespace game {

class BoostAndShield final : public PlaneBoost {
  SKY_COMPONENT(BoostAndShield)
 public:
  engine::MeshCollider* Collider = nullptr;  // set in the scene; nothing uses it
  int ColorIndex = 0;                        // nothing uses it: the colour is GameManager's

  static BoostAndShield* instance;
  static engine::RoutineHandle Fever;  // the fever last started

  void OnCreate() override;
  void OnDestroy() override;

  // Starts a fever on the paper plane (the streak calls it).
  static void FeverMode();

 protected:
  void SuspendGravity() override;
  engine::RoutineHandle& FeverHandle() override { return Fever; }
  void ReflectCollider(engine::Reflector& r) override;
  void ReflectColorIndex(engine::Reflector& r) override;
  void ReflectInstances(engine::Reflector& r) override;

 private:
  void FeverModeOp() { FeverMode(); }
};

}  // namespace game
