#pragma once
// Every third launch the menu's shop button rattles, to remind the player
// that crystals buy things. The launch counter is the "GameStart" key (the
// rating prompt counts launches under a key of its own).

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class MarketplaceReminder final : public engine::Component {
  SKY_COMPONENT(MarketplaceReminder)
 public:
  static constexpr int kLaunchesBetweenReminders = 3;
  static constexpr int kRattles = 5;
  static constexpr float kRattleGap = 1.0f;  // seconds between two rattles

  // ---- fields, in declared order ----
  int GameStart = 0;  // the scene's value is the default when the key is absent
  engine::Animator* MarketplaceButtonAnimator = nullptr;
  engine::RoutineHandle Rattle;

  // Counts the launch and rattles the button on every third.
  void OnStart() override;
  // The shop button: a rattle still going stops.
  void Pressed();
  engine::Routine RattleButton();
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
