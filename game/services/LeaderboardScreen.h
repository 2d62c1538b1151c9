#pragma once
// The leaderboard screen: the local player's best scores, best first, each
// with its rank and the date it was made. With a score server configured it
// has three tabs: "This device" (those scores), "Everyone" (the all-time
// board) and "Today's tower" (the day's daily board), the two shared ones
// fetched in the background with what is going on said in words (loading,
// the server out of reach, nobody on the board yet).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/UI.h"
#include "game/services/ServicesScreen.h"

namespace game {

class LeaderboardScreen final : public ServicesScreen {
  SKY_COMPONENT(LeaderboardScreen)
 public:
  enum Tabs { kThisDevice = 0, kEveryone = 1, kToday = 2 };

  // One entry per row, in rank order.
  std::vector<engine::GameObject*> LeaderboardRows;
  std::vector<engine::Text*> LeaderboardRanks;
  std::vector<engine::Text*> LeaderboardScores;
  std::vector<engine::Text*> LeaderboardDates;  // on a shared board: the player's name
  engine::GameObject* NoScoresText = nullptr;  // shown while there is no score yet
  engine::Text* DailyText = nullptr;  // today's daily tower and its best, under the rows
  // ---- the shared boards (set by the online boards' builder) ----
  engine::GameObject* SubtitleText = nullptr;  // "Your best runs", shown without tabs
  engine::GameObject* TabsBar = nullptr;       // shown when a server is configured
  std::vector<engine::Button*> TabButtons;     // in Tabs order
  engine::Text* StatusText = nullptr;          // loading, offline, empty
  engine::Text* YouText = nullptr;             // the player's own rank when not in the top
  engine::GameObject* NamePanel = nullptr;     // asks once for the name shown to others
  int Tab = kThisDevice;

  // The tab buttons' operations.
  void ShowTab(int tab);
  // The board a shared tab shows ("alltime", "daily-YYYY-MM-DD"); "" for this device.
  std::string TabBoard(int tab) const;

  void OnEnable() override;
  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;

 protected:
  void Fill() override;

 private:
  void FillDevice();
  void FillShared();
  bool Online() const;
  std::string board_;  // the shared board on show
  uint32_t shownVersion_ = 0;
  bool fetchOnFill_ = true;
};

}  // namespace game
