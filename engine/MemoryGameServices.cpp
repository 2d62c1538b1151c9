/*
 * Keeps unlocks and best scores in vectors searched from the front. The client refuses malformed
 * ids and stamps the time, then hands over to the records, which apply the limits and tell whether
 * anything changed; the client ignores that answer.
 */
#include "engine/MemoryGameServices.h"

#include <cstddef>

#include "engine/Log.h"

namespace engine {

// The negated comparison turns away a NaN progress as well.
bool GameServicesRecords::ApplyProgress(std::string_view achievement, double progress,
                                        int64_t nowMs) {
  // Partial progress is not kept: the game only ever reports whole unlocks.
  if (!(progress >= 100.0)) return false;
  for (const AchievementRecord& a : unlocked_)
    if (a.id == achievement) return false;  // the first report's time stays
  if (unlocked_.size() >= GameServicesLimits::kMaxAchievements) return false;
  unlocked_.push_back({std::string(achievement), nowMs});
  return true;
}

bool GameServicesRecords::ApplyScore(std::string_view leaderboard, int64_t score, int64_t nowMs) {
  Board* board = nullptr;
  for (Board& b : boards_)
    if (b.id == leaderboard) board = &b;
  if (!board) {
    // At the limit only new boards are refused; known ones still take scores.
    if (boards_.size() >= GameServicesLimits::kMaxBoards) return false;
    // The pointer stays good because boards_ does not grow again in this call.
    board = &boards_.emplace_back(Board{std::string(leaderboard), {}});
  }
  std::vector<ScoreRecord>& scores = board->scores;
  // Best first; an equal score goes after the ones already there.
  size_t at = 0;
  while (at < scores.size() && scores[at].score >= score) ++at;
  // On a full board a score equal to the tenth gets at = 10 and is dropped, so the earlier one
  // stays.
  if (at >= GameServicesLimits::kScoresKept) return false;
  scores.insert(scores.begin() + std::ptrdiff_t(at), ScoreRecord{score, nowMs});
  // Each call inserts one score, so removing the last restores the limit.
  if (scores.size() > GameServicesLimits::kScoresKept) scores.pop_back();
  return true;
}

std::vector<ScoreRecord> GameServicesRecords::Scores(std::string_view leaderboard) const {
  for (const Board& b : boards_)
    if (b.id == leaderboard) return b.scores;
  return {};
}

void MemoryGameServices::ReportScore(std::string_view leaderboard, int64_t score) {
  if (!GameServicesLimits::ValidId(leaderboard)) {
    Log::Error("game services: refused a score for a malformed leaderboard id");
    return;
  }
  records_.ApplyScore(leaderboard, score, Now());
}

void MemoryGameServices::ReportProgress(std::string_view achievement, double progress) {
  if (!GameServicesLimits::ValidId(achievement)) {
    Log::Error("game services: refused progress for a malformed achievement id");
    return;
  }
  records_.ApplyProgress(achievement, progress, Now());
}

}  // namespace engine
