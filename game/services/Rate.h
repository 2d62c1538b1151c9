#pragma once
// The rating prompt: shown at the fifth counted launch. Later starts the count
// again, Never and Yes end it for good (Yes also unlocks the critique
// achievement). The launch count is shared with the shop's reminder.

#include "engine/Component.h"

namespace game {

class Rate final : public engine::Component {
  SKY_COMPONENT(Rate)
 public:
  static constexpr int kPromptAt = 5;

  int GameStart = 0;  // launch counter; the default when the key is absent
  engine::GameObject* RatePanel = nullptr;
  bool Rated = false;  // answered for good; the default when the key is absent

  void OnStart() override;
  void Reflect(engine::Reflector& r) override;

  void Later();
  void Never();
  void Yes();
};

}  // namespace game
