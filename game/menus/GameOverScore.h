#pragma once
// Shows the run's score on the game-over panel each time the panel comes up.
// A small stand-in for the end-of-run display, which will also keep the best
// score and submit it.

#include "engine/Component.h"
#include "engine/UI.h"

namespace game {

class GameOverScore final : public engine::Component {
  SKY_COMPONENT(GameOverScore)
 public:
  engine::Text* ScoreLabel = nullptr;

  void OnEnable() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
