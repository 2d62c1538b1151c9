/*
 * Each report is first written to the ring and then forwarded, so it is kept whether or not a
 * client sits behind. The other calls only pass through; with no client, the queries answer false
 * or an empty list.
 */
#include "engine/GameServicesTap.h"

#include <algorithm>

namespace engine {

GameServicesTap::GameServicesTap(GameServices* next, size_t capacity)
    : next_(next), ring_(capacity) {
  // Record cuts identifiers to this same length, so assigning one fits the storage reserved here.
  for (Entry& e : ring_.Slots()) e.id.reserve(GameServicesLimits::kMaxIdLength);
}

void GameServicesTap::Activate(bool debugLog) {
  if (next_) next_->Activate(debugLog);
}

bool GameServicesTap::Authenticate() {
  return next_ && next_->Authenticate();
}

bool GameServicesTap::SignedIn() const {
  return next_ && next_->SignedIn();
}

void GameServicesTap::ReportScore(std::string_view leaderboard, int64_t score) {
  // The record holds a double, exact for whole numbers up to 2^53; the client below still gets the
  // full integer.
  Record(Kind::Score, leaderboard, double(score));
  if (next_) next_->ReportScore(leaderboard, score);
}

void GameServicesTap::ReportProgress(std::string_view achievement, double progress) {
  Record(Kind::Achievement, achievement, progress);
  if (next_) next_->ReportProgress(achievement, progress);
}

std::vector<AchievementRecord> GameServicesTap::Unlocked() const {
  return next_ ? next_->Unlocked() : std::vector<AchievementRecord>{};
}

std::vector<ScoreRecord> GameServicesTap::Scores(std::string_view leaderboard) const {
  return next_ ? next_->Scores(leaderboard) : std::vector<ScoreRecord>{};
}

void GameServicesTap::Record(Kind kind, std::string_view id, double value) {
  Entry& e = ring_.Push();
  e.kind = kind;
  e.id.assign(id.substr(0, GameServicesLimits::kMaxIdLength));
  e.value = value;
}


}  // namespace engine
