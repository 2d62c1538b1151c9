/*
 * Shows a ranking in one set of rows, taken either from the scores kept by the game-services
 * client or from a shared online board. Opening the screen or changing tab marks a fetch as wanted
 * and calls Fill, which settles the tab, hides the optional texts and hands the rows to FillDevice
 * or FillShared. Shared boards arrive in the background: FillShared records the version it drew,
 * and OnFrame fills again once that version changes. FillShared uses the online service unchecked,
 * so it must be reached through Fill, which falls back to the device tab when there is no server.
 */
#include "game/services/LeaderboardScreen.h"

#include <algorithm>
#include <string>

#include "engine/OnlineBoards.h"
#include "engine/Reflect.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/replay/DailyTower.h"
#include "game/services/GameServiceIds.h"
#include "game/ui/UIKit.h"

namespace game {

namespace {

// On the panels' light card: the player's own rows in the boards' deep gold,
// the others in the ink.
constexpr engine::Color kMine{0.55f, 0.33f, 0.0f, 1};
constexpr engine::Color kOthers = kInk;
constexpr engine::Color kSoftDate{kInk.x, kInk.y, kInk.z, 0.75f};  // the screen's soft text
constexpr engine::Color kTabOn{0.68f, 0.76f, 0.95f, 1};
constexpr engine::Color kTabOff{0.88f, 0.91f, 0.98f, 1};
constexpr float kDateSize = 36;  // "YYYY-MM-DD HH:MM" beside this device's scores
constexpr float kNameSize = 46;  // a player's name beside a shared board's

}  // namespace

// True needs both the service and a non-empty server setting. OnFrame and Fill rely on it before
// they dereference services.online.
bool LeaderboardScreen::Online() const {
  const engine::OnlineBoards* online = GetWorld().services.online;
  return online && !online->Server().empty();
}

// The daily name follows the clock at the time of the call, so it changes when the day does.
// Without a clock it is the day of time 0.
std::string LeaderboardScreen::TabBoard(int tab) const {
  if (tab == kEveryone) return "alltime";
  if (tab == kToday) {
    const engine::Clock* clock = GetWorld().services.clock;
    return "daily-" + DailyDate(DailyDay(clock ? clock->NowUtcMs() : 0));
  }
  return "";
}

void LeaderboardScreen::ShowTab(int tab) {
  // A number outside the enum is ignored: the current tab stays and nothing is fetched.
  if (tab < kThisDevice || tab > kToday) return;
  Tab = tab;
  fetchOnFill_ = true;
  Fill();
}

void LeaderboardScreen::OnEnable() {
  fetchOnFill_ = true;  // each opening asks again
  Fill();
}

void LeaderboardScreen::OnFrame() {
  ServicesScreen::OnFrame();
  // The live check comes after the base class has had its frame, so a screen that is no longer
  // live by then is not refilled.
  if (!Object().IsLive() || Tab == kThisDevice || !Online()) return;
  // An answer arrived: show it. The board's name is the one the last fill
  // kept: a day's name is too long to build every frame without allocating.
  if (GetWorld().services.online->Board(board_).version != shownVersion_) Fill();
}

void LeaderboardScreen::Fill() {
  const bool online = Online();
  // Has to come before the tab colours and the choice of filler below, which both read Tab;
  // FillShared would otherwise run without a server.
  if (!online) Tab = kThisDevice;
  if (TabsBar) TabsBar->SetActive(online);
  if (SubtitleText) SubtitleText->SetActive(!online);
  for (size_t i = 0; i < TabButtons.size(); ++i)
    if (TabButtons[i]) TabButtons[i]->normalColor = int(i) == Tab ? kTabOn : kTabOff;
  if (NamePanel && online && !GetWorld().services.online->NameChosen()) NamePanel->SetActive(true);
  // Both texts start hidden on every fill and only FillShared shows them again, so a message from
  // another tab or an earlier state cannot linger.
  if (YouText) YouText->Object().SetActive(false);
  if (StatusText) StatusText->Object().SetActive(false);
  if (Tab == kThisDevice)
    FillDevice();
  else
    FillShared();
  // The day is the UTC one, as the daily tower's own.
  const engine::Services& services = GetWorld().services;
  if (DailyText) DailyText->Object().SetActive(Tab != kEveryone);
  if (DailyText && services.settings && services.clock) {
    const int32_t day = DailyDay(services.clock->NowUtcMs());
    const int32_t best = DailyTower::BestOf(*services.settings, day);
    // The saved best counts only if it was saved for today. With nothing saved the day reads as -1
    // and the line says "not flown yet".
    const bool flown = services.settings->GetInt(DailyTower::kDailyBestDay, -1) == day;
    DailyText->SetText("Daily tower " + DailyDate(day) + ": " +
                       (flown ? "best " + std::to_string(best) : std::string("not flown yet")));
  }
}

void LeaderboardScreen::FillDevice() {
  std::vector<engine::ScoreRecord> scores;
  // Without a client the list stays empty, which hides every row and shows NoScoresText.
  if (const engine::GameServices* client = GetWorld().services.gameServices)
    scores = client->Scores(GameServiceIds::leaderboard_score_leaderboard);
  if (NoScoresText) NoScoresText->SetActive(scores.empty());
  // With 3 scores and 10 rows, rows 0 to 2 show ranks 1 to 3 and the other seven are switched off.
  // The text lists are bounds-checked one by one, since each may be shorter than the row list.
  for (size_t row = 0; row < LeaderboardRows.size(); ++row) {
    const bool shown = row < scores.size();
    if (LeaderboardRows[row]) LeaderboardRows[row]->SetActive(shown);
    if (!shown) continue;
    if (row < LeaderboardRanks.size() && LeaderboardRanks[row])
      LeaderboardRanks[row]->SetInt((long long)row + 1);
    if (row < LeaderboardScores.size() && LeaderboardScores[row]) {
      LeaderboardScores[row]->SetInt(scores[row].score);
      LeaderboardScores[row]->color = kOthers;
    }
    if (row < LeaderboardDates.size() && LeaderboardDates[row]) {
      LeaderboardDates[row]->SetText(LocalTimeText(scores[row].atMs));
      // Size and colour are set on every fill because FillShared writes names into these same
      // texts in its own style.
      LeaderboardDates[row]->fontSize = kDateSize;
      LeaderboardDates[row]->color = kSoftDate;
    }
  }
}

void LeaderboardScreen::FillShared() {
  engine::OnlineBoards& online = *GetWorld().services.online;
  board_ = TabBoard(Tab);
  const std::string& name = board_;
  const engine::OnlineBoard& seen = online.Board(name);
  // The flag is used up by the first fill after an opening or a tab change. If it stayed set, the
  // refill that OnFrame makes for each answer would ask the server again, without end. An idle
  // board is asked for even when the flag is down.
  if (fetchOnFill_ || seen.state == engine::OnlineBoardState::Idle) {
    fetchOnFill_ = false;
    if (seen.state != engine::OnlineBoardState::Loading) online.Fetch(name);
  }
  // Looked up again after Fetch, so the state drawn and the version kept are the ones the request
  // left behind.
  const engine::OnlineBoard& board = online.Board(name);
  shownVersion_ = board.version;
  if (NoScoresText) NoScoresText->SetActive(false);
  const bool ready = board.state == engine::OnlineBoardState::Ready;
  const std::vector<engine::OnlineEntry>& top = board.top;
  for (size_t row = 0; row < LeaderboardRows.size(); ++row) {
    // What the last answer had stays up while a fresh one loads.
    const bool shown = (ready || board.state == engine::OnlineBoardState::Loading) && row < top.size();
    if (LeaderboardRows[row]) LeaderboardRows[row]->SetActive(shown);
    if (!shown) continue;
    const engine::OnlineEntry& e = top[row];
    if (row < LeaderboardRanks.size() && LeaderboardRanks[row]) LeaderboardRanks[row]->SetInt(e.rank);
    if (row < LeaderboardScores.size() && LeaderboardScores[row]) {
      LeaderboardScores[row]->SetInt(e.score);
      LeaderboardScores[row]->color = e.me ? kMine : kOthers;
    }
    if (row < LeaderboardDates.size() && LeaderboardDates[row]) {
      LeaderboardDates[row]->SetText(e.name);
      LeaderboardDates[row]->fontSize = kNameSize;
      LeaderboardDates[row]->color = e.me ? kMine : kOthers;
    }
  }
  // Stays null when the rows speak for themselves, for example while a reload still shows older
  // entries; StatusText then remains hidden.
  const char* status = nullptr;
  if (board.state == engine::OnlineBoardState::Loading && top.empty())
    status = "Loading the scoreboard...";
  else if (board.state == engine::OnlineBoardState::Offline)
    status = "Can't reach the scoreboard";
  else if (ready && top.empty())
    status = Tab == kToday ? "Nobody has flown today's tower yet" : "No scores yet: fly a run!";
  if (StatusText && status) {
    StatusText->SetText(status);
    StatusText->Object().SetActive(true);
  }
  if (YouText && ready) {
    // With 10 rows and 10 top entries, a player ranked 10 is already visible and skipped, while
    // rank 11 gets this line. With only 3 top entries the limit is 3.
    for (const engine::OnlineEntry& e : board.around) {
      // Only when the rows above do not show the player already.
      if (!e.me || size_t(e.rank) <= std::min(top.size(), LeaderboardRows.size())) continue;
      YouText->SetText("You: #" + std::to_string(e.rank) + "  " + std::to_string(e.score));
      YouText->Object().SetActive(true);
    }
  }
}

void LeaderboardScreen::Reflect(engine::Reflector& r) {
  r.Field("LeaderboardRows", LeaderboardRows);
  r.Field("LeaderboardRanks", LeaderboardRanks);
  r.Field("LeaderboardScores", LeaderboardScores);
  r.Field("LeaderboardDates", LeaderboardDates);
  r.Field("NoScoresText", NoScoresText);
  r.Field("DailyText", DailyText);
  r.Field("StatusText", StatusText);
  r.Field("YouText", YouText);
  r.Field("Tab", Tab);
  // Open and Close belong to the base class, so the object pointer is cast to match their member
  // pointers.
  r.Op("Open", static_cast<ServicesScreen*>(this), &ServicesScreen::Open);
  r.Op("Close", static_cast<ServicesScreen*>(this), &ServicesScreen::Close);
  r.Op("ShowTab", this, &LeaderboardScreen::ShowTab);
}

}  // namespace game
