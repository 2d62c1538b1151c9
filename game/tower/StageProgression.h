#pragma once
// Stand-in for the stage logic, just enough for the tower to run against: the
// stage bar, the stage-up signal and a minimal stage-up. The stage-progression
// work replaces this class as a whole (tiers, restraint, bonus rounds, saving,
// recolouring).

#include "engine/Component.h"
#include "engine/UI.h"

namespace game {

class GameManager;

class StageProgression final : public engine::Component {
  SKY_COMPONENT(StageProgression)
 public:
  engine::Slider* StageSlider = nullptr;  // the stage bar
  bool StageUp = false;                   // raised at every stage-up; the chunks lower it
  GameManager* GMI = nullptr;

  static StageProgression* SPInstance;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // Stand-in stage-up: when the bar is full, raise StageUp, empty the bar and
  // advance the stage by one. Nothing else yet.
  void StageProgress();
};

}  // namespace game
