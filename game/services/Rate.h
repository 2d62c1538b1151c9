#pragma once
// The rating prompt: shown at the fifth counted launch. Later starts the count
// again, Never and Yes end it for good (Yes also unlocks the critique
// achievement). The prompt keeps its own count: the shop's reminder sets
// "GameStart" back every third launch, so a shared one never reached five.

#include <array>

#include "engine/Component.h"
#include "game/shop/SaveKeys.h"

namespace game {

// Keys beyond the game's original table, kept apart from it.
struct RateKeys {
  static constexpr SaveKey kRateLaunches{
      .name = "RateLaunches", .kind = KeyKind::Int, .owner = "Rate"};
  static constexpr std::array<SaveKey, 1> kAll = {kRateLaunches};
};

class Rate final : public engine::Component {
  SKY_COMPONENT(Rate)
 public:
  static constexpr int kPromptAt = 5;

  int GameStart = 0;  // launches counted ("RateLaunches"); the default when the key is absent
  engine::GameObject* RatePanel = nullptr;
  bool Rated = false;  // answered for good; the default when the key is absent

  void OnStart() override;
  void Reflect(engine::Reflector& r) override;

  void Later();
  void Never();
  void Yes();
};

}  // namespace game
