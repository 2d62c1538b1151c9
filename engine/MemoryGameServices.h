#pragma once
// The local player's game-services records as a value, and the client that
// keeps them in memory: the guest sessions (daily tower, playback), the
// headless runner's tests, and platforms with nowhere to keep them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameServices.h"

namespace engine {

// The local player's records as a value: what the in-memory client holds and
// what the file-backed one keeps on disk. Apply* return whether anything changed.
class GameServicesRecords {
 public:
  bool ApplyProgress(std::string_view achievement, double progress, int64_t nowMs);
  bool ApplyScore(std::string_view leaderboard, int64_t score, int64_t nowMs);
  const std::vector<AchievementRecord>& Unlocked() const { return unlocked_; }
  std::vector<ScoreRecord> Scores(std::string_view leaderboard) const;

  struct Board {
    std::string id;
    std::vector<ScoreRecord> scores;  // best first, at most kScoresKept
  };
  const std::vector<Board>& Boards() const { return boards_; }
  void Clear() {
    unlocked_.clear();
    boards_.clear();
  }

 private:
  std::vector<AchievementRecord> unlocked_;
  std::vector<Board> boards_;
};

// The client kept in memory: headless tests, and platforms with nowhere to keep it.
class MemoryGameServices final : public GameServices {
 public:
  explicit MemoryGameServices(const Clock* clock = nullptr) : clock_(clock) {}
  void Activate(bool debugLog) override { (void)debugLog, activated = true; }
  bool Authenticate() override { return signedIn_ = true; }
  bool SignedIn() const override { return signedIn_; }
  void ReportScore(std::string_view leaderboard, int64_t score) override;
  void ReportProgress(std::string_view achievement, double progress) override;
  std::vector<AchievementRecord> Unlocked() const override { return records_.Unlocked(); }
  std::vector<ScoreRecord> Scores(std::string_view leaderboard) const override {
    return records_.Scores(leaderboard);
  }
  bool activated = false;

 private:
  int64_t Now() const { return clock_ ? clock_->NowLocalMs() : 0; }
  const Clock* clock_;
  GameServicesRecords records_;
  bool signedIn_ = false;
};

}  // namespace engine
