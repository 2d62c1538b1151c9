#pragma once
// The game-services client of our own: the local player is always signed in,
// and the achievements (with the time of their first report) and the best
// scores (with their dates) are kept in one small file of their own in the
// data folder, apart from the settings store, so erasing the settings keeps
// them. Each change rewrites the file atomically (temporary file, rename), so
// a crash leaves the old records or the new ones. The file is plain text:
//
//   skyfold-services 1
//   achievement <id> <local ms of the first report>
//   score <leaderboard id> <score> <local ms>
//
// Identifiers are 1 to 64 of [A-Za-z0-9_.-] (GameServicesLimits::ValidId), so
// a line splits on single blanks. A file that cannot be read or parsed is
// moved aside to "<path>.broken-YYYYMMDD-HHMMSS" with one error line, and the
// client starts with no records; the game never stops on it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/MemoryGameServices.h"
#include "engine/Services.h"

namespace platform {

class FileGameServices final : public engine::GameServices {
 public:
  static constexpr size_t kMaxFileSize = size_t(1) << 20;

  // Opens the records at path (a missing file is none yet). clock stamps new
  // records and must outlive the client; null stamps 0.
  static std::unique_ptr<FileGameServices> Open(std::string path, const engine::Clock* clock);

  void Activate(bool debugLog) override;
  bool Authenticate() override;
  bool SignedIn() const override { return signedIn_; }
  void ReportScore(std::string_view leaderboard, int64_t score) override;
  void ReportProgress(std::string_view achievement, double progress) override;
  std::vector<engine::AchievementRecord> Unlocked() const override { return records_.Unlocked(); }
  std::vector<engine::ScoreRecord> Scores(std::string_view leaderboard) const override {
    return records_.Scores(leaderboard);
  }

  const std::string& Path() const { return path_; }

  // The file's text for a set of records, and back; Parse gives nullopt (with
  // why set) for anything that is not exactly such a text.
  static std::string Serialize(const engine::GameServicesRecords& records);
  static std::optional<engine::GameServicesRecords> Parse(std::string_view text, std::string& why);

 private:
  FileGameServices(std::string path, const engine::Clock* clock)
      : path_(std::move(path)), clock_(clock) {}
  void Load();
  void Write();
  int64_t Now() const { return clock_ ? clock_->NowLocalMs() : 0; }

  std::string path_;
  const engine::Clock* clock_;
  engine::GameServicesRecords records_;
  bool signedIn_ = false;
  bool debugLog_ = false;
};

}  // namespace platform
