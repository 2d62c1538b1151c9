#pragma once
// The game-services client, as a port (platform/ implements it).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game-services client: sign-in, one or more leaderboards and achievements.
// Every report is fire-and-forget: nothing the game does depends on whether it
// reached anybody. The reads let a client without screens of its own (ours is
// local) have the game draw them.
struct AchievementRecord {
  std::string id;
  int64_t unlockedMs = 0;  // local clock of the first report
};
struct ScoreRecord {
  int64_t score = 0;
  int64_t atMs = 0;  // local clock of the report
};

class GameServices {
 public:
  virtual ~GameServices() = default;
  // Start-up: configure with the defaults and activate (debug logging as asked).
  virtual void Activate(bool debugLog) = 0;
  // Signs the local player in; the result is only a hint.
  virtual bool Authenticate() = 0;
  virtual bool SignedIn() const = 0;
  virtual void ReportScore(std::string_view leaderboard, int64_t score) = 0;
  // Progress 100 (or more) unlocks the achievement.
  virtual void ReportProgress(std::string_view achievement, double progress) = 0;
  // Unlocked achievements, in the order they were first unlocked.
  virtual std::vector<AchievementRecord> Unlocked() const = 0;
  // A leaderboard's kept scores, best first (ties: the earlier first).
  virtual std::vector<ScoreRecord> Scores(std::string_view leaderboard) const = 0;
};

// How much a local client keeps, and what it takes as an identifier.
struct GameServicesLimits {
  static constexpr size_t kScoresKept = 10;        // per leaderboard
  static constexpr size_t kMaxAchievements = 256;  // distinct identifiers
  static constexpr size_t kMaxBoards = 16;
  static constexpr size_t kMaxIdLength = 64;
  // 1 to kMaxIdLength of letters, digits, '_', '-' and '.'.
  static bool ValidId(std::string_view id);
};

}  // namespace engine
