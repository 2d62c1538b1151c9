#pragma once
// What the game may ask of the outside world. engine/ declares these; platform/
// implements them; tests use the null or recording versions below.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsStore;
class AudioDevice;
class FileStore;
class OnlineBoards;
class TextPrompt;

class Clock {
 public:
  virtual ~Clock() = default;
  // The device's local wall-clock time in milliseconds since the Unix epoch.
  virtual int64_t NowLocalMs() const = 0;
  // The same moment in UTC (the daily tower's day); a clock that knows no
  // zone reads the same as local.
  virtual int64_t NowUtcMs() const { return NowLocalMs(); }

  // Seconds from 0001-01-01 00:00 to 1970-01-01 00:00 (proleptic Gregorian).
  static constexpr double kUnixEpochFromYearOne = 62135596800.0;
  // The same local time as seconds (with the milliseconds as fraction) since
  // the start of year 1: the reading the game stores for its cooldowns.
  double SecondsSinceYearOne() const {
    return double(NowLocalMs()) / 1000.0 + kUnixEpochFromYearOne;
  }
};

// Another clock moved by a settable amount: the console's `clock` command puts
// the device's clock forward or back without touching the machine's.
class ClockShift final : public Clock {
 public:
  explicit ClockShift(const Clock* inner) : inner_(inner) {}
  int64_t NowLocalMs() const override { return (inner_ ? inner_->NowLocalMs() : 0) + shiftMs_; }
  int64_t NowUtcMs() const override { return (inner_ ? inner_->NowUtcMs() : 0) + shiftMs_; }
  // The total is held within kMaxShiftMs either way, not only each step:
  // repeated shifts would otherwise run the sum (and the readings) past int64.
  static constexpr int64_t kMaxShiftMs = int64_t(32'000'000'000) * 1000;  // about 1,000 years
  void Shift(int64_t ms) {
    const int64_t step = ms < -kMaxShiftMs ? -kMaxShiftMs : ms > kMaxShiftMs ? kMaxShiftMs : ms;
    const int64_t sum = shiftMs_ + step;  // both within 2 x 3.2e13: no overflow
    shiftMs_ = sum < -kMaxShiftMs ? -kMaxShiftMs : sum > kMaxShiftMs ? kMaxShiftMs : sum;
  }
  int64_t ShiftMs() const { return shiftMs_; }

 private:
  const Clock* inner_;
  int64_t shiftMs_ = 0;
};

class Links {
 public:
  virtual ~Links() = default;
  // Opens a web page or a shipped page (IsLinkAddress); returns false (after
  // a log line) when the address is refused.
  virtual bool Open(std::string_view url) = 0;
};

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Vibrate(int milliseconds) = 0;
};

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
  static constexpr size_t kScoresKept = 10;       // per leaderboard
  static constexpr size_t kMaxAchievements = 256;  // distinct identifiers
  static constexpr size_t kMaxBoards = 16;
  static constexpr size_t kMaxIdLength = 64;
  // 1 to kMaxIdLength of letters, digits, '_', '-' and '.'.
  static bool ValidId(std::string_view id);
};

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

class AppControl {
 public:
  virtual ~AppControl() = default;
  virtual void Quit() = 0;
  // Frame-rate and vertical-sync requests; platforms honour what they can.
  virtual void SetTargetFrameRate(int fps) { (void)fps; }
  virtual void SetVSync(int count) { (void)count; }
};

// ---- advertising ----
// The advertising SDK as the game sees it: one interstitial and one rewarded
// advertisement at a time, each created for an ad unit, loaded, shown once.
// Every event is delivered on the main loop, never inside the call that
// caused it.

enum class AdState { None, Loading, Loaded, Showing };

class Advertisement {
 public:
  virtual ~Advertisement() = default;
  // Subscribed by the game before LoadAd; an empty slot ignores the event.
  std::function<void()> onAdLoaded;
  std::function<void(const std::string& message)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;

  // Loads with a default request; the outcome comes as loaded or failed-to-load.
  virtual void LoadAd() = 0;
  virtual bool IsLoaded() const = 0;
  // Covers the app with the advertisement. An advertisement is shown once.
  virtual void Show() = 0;
  // None before loading, after a failed load, once closed or destroyed.
  virtual AdState State() const = 0;
};

class InterstitialAd : public Advertisement {
 public:
  // No event arrives after this; the object may then be let go.
  virtual void Destroy() = 0;
};

class RewardedAd : public Advertisement {
 public:
  std::function<void(const std::string& message)> onAdFailedToShow;
  // Watched to the end: the reward's type and amount, before the closed event.
  std::function<void(const std::string& type, double amount)> onUserEarnedReward;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

// Recording doubles, used headless and in tests.
class FixedClock final : public Clock {
 public:
  int64_t now = 1767225600000;  // 2026-01-01 00:00:00
  int64_t NowLocalMs() const override { return now; }
};

class RecordingLinks final : public Links {
 public:
  std::vector<std::string> opened;
  bool Open(std::string_view url) override;
};

class RecordingHaptics final : public Haptics {
 public:
  std::vector<int> pulses;
  void Vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
};

class RecordingApp final : public AppControl {
 public:
  bool quitRequested = false;
  int targetFrameRate = -1;
  int vSync = -1;
  void Quit() override { quitRequested = true; }
  void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
  void SetVSync(int count) override { vSync = count; }
};

// True for http:// and https:// addresses with a host.
bool IsWebAddress(std::string_view url);
// True for a page shipped with the game, named as "pages/NAME.html" with NAME
// of lower-case letters, digits and dashes: the front end opens its own copy
// (a file beside the page in the browser, a local file on the desktop), so
// the name can never reach outside that folder.
bool IsShippedPage(std::string_view url);
// What links open: a web address or a shipped page, nothing else.
bool IsLinkAddress(std::string_view url);

// Non-owning pointers to the platform's services; the World hands them to components.
struct Services {
  SettingsStore* settings = nullptr;
  Clock* clock = nullptr;
  Links* links = nullptr;
  Haptics* haptics = nullptr;
  AppControl* app = nullptr;
  AudioDevice* audio = nullptr;
  GameServices* gameServices = nullptr;
  AdNetwork* ads = nullptr;
  FileStore* files = nullptr;  // how save files are read and written; null means "no files"
  OnlineBoards* online = nullptr;  // the shared score boards; null: none (engine/OnlineBoards.h)
  TextPrompt* prompt = nullptr;    // typed text (engine/TextPrompt.h); null: none
  std::string dataFolder;      // where save files live; empty means "no files"
};

}  // namespace engine
