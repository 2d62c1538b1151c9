#pragma once
// The leaderboard screen: the local player's best scores, best first, each
// with its rank and the date it was made.

#include <vector>

#include "engine/UI.h"
#include "game/services/ServicesScreen.h"

namespace game {

class LeaderboardScreen final : public ServicesScreen {
  SKY_COMPONENT(LeaderboardScreen)
 public:
  // One entry per row, in rank order.
  std::vector<engine::GameObject*> LeaderboardRows;
  std::vector<engine::Text*> LeaderboardRanks;
  std::vector<engine::Text*> LeaderboardScores;
  std::vector<engine::Text*> LeaderboardDates;
  engine::GameObject* NoScoresText = nullptr;  // shown while there is no score yet
  engine::Text* DailyText = nullptr;  // today's daily tower and its best, under the rows

  void Reflect(engine::Reflector& r) override;

 protected:
  void Fill() override;
};

}  // namespace game
