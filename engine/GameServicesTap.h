#pragma once
// Listens in on the game-services client: remembers the latest reports (kind,
// identifier, value) and passes every call on to the client behind it. The
// app always installs one, so the console can list what was reported whatever
// client sits behind it. A fixed ring with its identifiers' storage made up
// front: an endless session neither grows nor allocates per report, and when
// nobody takes them the oldest are dropped.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/TapRing.h"
#include "engine/Services.h"

namespace engine {

class GameServicesTap final : public GameServices {
 public:
  enum class Kind : uint8_t { Achievement, Score };
  struct Entry {
    Kind kind = Kind::Achievement;
    std::string id;
    double value = 0;  // the progress, or the score
  };
  static constexpr size_t kDefaultCapacity = 256;

  // next may be null: then sign-in fails and reports go nowhere.
  explicit GameServicesTap(GameServices* next = nullptr, size_t capacity = kDefaultCapacity);

  void Activate(bool debugLog) override;
  bool Authenticate() override;
  bool SignedIn() const override;
  void ReportScore(std::string_view leaderboard, int64_t score) override;
  void ReportProgress(std::string_view achievement, double progress) override;
  std::vector<AchievementRecord> Unlocked() const override;
  std::vector<ScoreRecord> Scores(std::string_view leaderboard) const override;

  // The reports kept since the last Take, oldest first, appended to out; then
  // forgets them. Returns how many older reports were dropped meanwhile.
  size_t Take(std::vector<Entry>& out) { return ring_.Take(out); }

 private:
  void Record(Kind kind, std::string_view id, double value);
  GameServices* next_;
  TapRing<Entry> ring_;
};

}  // namespace engine
