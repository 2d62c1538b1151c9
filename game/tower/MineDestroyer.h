#pragma once
// On a mine's blast: it lives half a second and then switches itself off.
// Blasts are pooled, so each time one is handed out counts as its first frame.

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class MineDestroyer final : public engine::Component {
  SKY_COMPONENT(MineDestroyer)
 public:
  // No frame calls: all it does is start its routine when enabled.
  MineDestroyer() : Component(false) {}
  static constexpr float kLife = 0.5f;

  void OnEnable() override;

 private:
  engine::Routine Expire();
};

}  // namespace game
