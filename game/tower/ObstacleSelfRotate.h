#pragma once
// On the moving obstacle kinds: they spin about their own up axis at one speed
// shared by all of them (the tier sets it, and the obstacle placed last picks
// the direction), sink in the falling tiers, and light their trails half a
// second after they are placed, once they sit on their seat.

#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace game {

class GameManager;

class ObstacleSelfRotate final : public engine::Component {
  SKY_COMPONENT(ObstacleSelfRotate)
 public:
  static constexpr float kTrailDelay = 0.5f;
  static constexpr float kSinkSpeed = 5.0f;  // units per second, along the obstacle's own down
  // Rolls at or below this keep the tier's speed positive.
  static constexpr int kForwardRoll = 49;

  // ---- fields, in declared order ----
  engine::TrailRenderer* MWT = nullptr;
  engine::TrailRenderer* MWTDouble = nullptr;  // only some kinds have a second
  engine::MaterialRef TrailMaterial;           // nothing reads it
  GameManager* GMI = nullptr;
  int RNG = 0;  // the last direction roll, 0 to 100
  // Stays empty: the trail's half second is a due time checked each frame
  // (see OnFrame), not a routine.
  engine::RoutineHandle WaitAlpha;

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void Reflect(engine::Reflector& r) override;

  // The shared speed for `tier` and `roll`; `current` where the tier keeps it.
  static float TierSpeed(int tier, int roll, float current);
  static bool Sinks(int tier) { return tier == 7 || tier == 12; }

 private:
  // A chunk refill enables a dozen of these at once, and tools refill many
  // chunks within one frame; a routine each would pile up in the world's
  // routine table. A due time per obstacle costs nothing.
  double trailDue_ = -1;  // scaled time at which the trails light; -1: none due
};

}  // namespace game
