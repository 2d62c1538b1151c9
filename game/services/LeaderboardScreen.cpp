/*
 * Fill turns the client's score list and the stored daily result into text on the panel. The four
 * row lists are parallel: index n in each belongs to the same place on the board. Every row is set
 * to shown or hidden on each call, so nothing lingers from an earlier, longer list.
 */
#include "game/services/LeaderboardScreen.h"

#include <string>

#include "engine/Reflect.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/replay/DailyTower.h"
#include "game/services/GameServiceIds.h"

namespace game {

void LeaderboardScreen::Fill() {
  // Stays empty without a client, which then looks the same as having no scores: the notice is
  // shown and the rows are hidden.
  std::vector<engine::ScoreRecord> scores;
  if (const engine::GameServices* client = GetWorld().services.gameServices)
    scores = client->Scores(GameServiceIds::leaderboard_score_leaderboard);
  if (NoScoresText) NoScoresText->SetActive(scores.empty());
  for (size_t row = 0; row < LeaderboardRows.size(); ++row) {
    // With 3 scores and 10 rows, rows 0 to 2 are shown and 3 to 9 hidden. Scores beyond the last
    // row are left out.
    const bool shown = row < scores.size();
    if (LeaderboardRows[row]) LeaderboardRows[row]->SetActive(shown);
    if (!shown) continue;
    // The text lists may be shorter than LeaderboardRows or hold null entries, so each is checked
    // by itself.
    if (row < LeaderboardRanks.size() && LeaderboardRanks[row])
      LeaderboardRanks[row]->SetInt((long long)row + 1);
    if (row < LeaderboardScores.size() && LeaderboardScores[row])
      LeaderboardScores[row]->SetInt(scores[row].score);
    if (row < LeaderboardDates.size() && LeaderboardDates[row])
      LeaderboardDates[row]->SetText(LocalTimeText(scores[row].atMs));
  }
  // The day is the UTC one, as the daily tower's own.
  const engine::Services& services = GetWorld().services;
  if (DailyText && services.settings && services.clock) {
    const int32_t day = DailyDay(services.clock->NowUtcMs());
    const int32_t best = DailyTower::BestOf(*services.settings, day);
    // The best counts only if the stored day is today's; one from yesterday reads as not flown
    // yet. A missing key gives -1, which does not match a present-day number.
    const bool flown = services.settings->GetInt(DailyTower::kDailyBestDay, -1) == day;
    DailyText->SetText("Daily tower " + DailyDate(day) + ": " +
                       (flown ? "best " + std::to_string(best) : std::string("not flown yet")));
  }
}

void LeaderboardScreen::Reflect(engine::Reflector& r) {
  r.Field("LeaderboardRows", LeaderboardRows);
  r.Field("LeaderboardRanks", LeaderboardRanks);
  r.Field("LeaderboardScores", LeaderboardScores);
  r.Field("LeaderboardDates", LeaderboardDates);
  r.Field("NoScoresText", NoScoresText);
  r.Field("DailyText", DailyText);
  r.Op("Open", static_cast<ServicesScreen*>(this), &ServicesScreen::Open);
  r.Op("Close", static_cast<ServicesScreen*>(this), &ServicesScreen::Close);
}

}  // namespace game
