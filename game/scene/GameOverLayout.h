#pragma once
// Where the game-over card's rows lie: heights as fractions of the reference
// portrait (1080 x 1920) from its bottom, since the panel is that portrait
// (on a tall phone the screen's own fractions pushed Home off the card). The
// player's builder makes the card, the replays' builder adds the daily's
// lines and the best run's button.

#include "engine/Math.h"

namespace game::layout {

struct GameOverRows {
  engine::Vec2 card{900, 1400};
  engine::Vec2 cardOffset{0, -40};  // the card spans 0.115 to 0.845
  float dailyBest = 0.805f;         // the daily tower's best, at the top
  float title = 0.765f;
  float caption = 0.705f;
  float score = 0.65f;
  float newBest = 0.588f;
  engine::Vec2 newBestSize{480, 96};
  float best = 0.537f;
  float crystals = 0.49f;
  float nextBuy = 0.447f;
  float retry = 0.37f;
  float home = 0.272f;
  engine::Vec2 button{640, 165};
  float watch = 0.178f;  // the best run's button; in a daily, the day's note
  engine::Vec2 watchSize{640, 125};
};
inline constexpr GameOverRows kGameOver{};

}  // namespace game::layout
