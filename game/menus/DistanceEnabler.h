#pragma once
// The end-of-run score on the game-over panel: the run's score at once, the
// best half a second later. A new best is kept under "BestDistance" and sent
// to the score leaderboard; so is the first run ever, whatever it scored (a
// run of 0 is a score too). A run that beats the best (a first run scoring
// more than 0 included) raises the "New best!" badge with its flourish; any
// other run leaves it down.

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/UI.h"

namespace game {

class DistanceEnabler final : public engine::Component {
  SKY_COMPONENT(DistanceEnabler)
 public:
  static constexpr float kBestDelay = 0.5f;
  static constexpr const char* kNewBestState = "NewBest";

  // ---- fields, in declared order; set in the scene ----
  engine::Text* DistanceText = nullptr;   // "Best N"
  engine::Text* DistanceLabel = nullptr;  // the run's score
  engine::RoutineHandle DistanceRoutine;
  float BestDistance = 0;
  engine::GameObject* NewBestBadge = nullptr;  // "New best!", up only for a new best
  engine::Animator* NewBestAnimator = nullptr;  // its flourish, state kNewBestState

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(engine::Reflector& r) override;

 private:
  engine::Routine Display();
  bool hasBest_ = false;  // a best was stored when the panel opened
};

}  // namespace game
