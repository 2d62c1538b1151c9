#pragma once
// Keeps the menu's free-crystals offer out of sight while the gift's cooldown
// runs: the ads manager shows the reward button whenever an advertisement has
// loaded and shows the cooldown after a gift, and only one of the two may be
// seen at a time, or the gift could be taken again and again.

#include "engine/Component.h"

namespace game {

class RewardOfferGate final : public engine::Component {
  SKY_COMPONENT(RewardOfferGate)
 public:
  engine::GameObject* Offer = nullptr;        // holds the reward button
  engine::GameObject* TimerObject = nullptr;  // the cooldown display

  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
