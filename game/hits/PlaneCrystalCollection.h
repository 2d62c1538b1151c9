#pragma once
// Counts the crystals a plane touches: the balance the shop spends from, and
// a lifetime count for the collector achievements that spending never lowers.

#include <string_view>

#include "engine/Component.h"
#include "engine/UI.h"

namespace game {

class PlaneCrystalCollection final : public engine::Component {
  SKY_COMPONENT(PlaneCrystalCollection)
 public:
  // The lifetime count grows up to one past this and then stays.
  static constexpr int kAchievementCountCap = 10000;

  struct CollectorMilestone {
    int crystals;
    const char* achievement;  // the achievement's constant
  };
  static constexpr CollectorMilestone kMilestones[] = {
      {10, "achievement_collector_initiate"},  {50, "achievement_intermediate_collector"},
      {100, "achievement_advanced_collector"}, {500, "achievement_expert_collector"},
      {1000, "achievement_master_collector"},  {10000, "achievement_the_collector"},
  };

  // ---- fields, in declared order ----
  engine::Text* CrystalsText = nullptr;  // the crystal counter on screen
  int CrystalsForAchievements = 0;       // stored under "CrystalsFA"

  // Reads the lifetime count (0 without the key).
  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Reflect(engine::Reflector& r) override;

  // One crystal reached the plane, whatever the state of the run.
  void CountCrystal();
};

}  // namespace game
