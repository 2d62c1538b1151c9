#pragma once
// The game's client of the score server. Runs are queued and sent one at a
// time in the background; the queue, the player's id and name live in one
// small file in the data folder ("scoreboard.json", rewritten whole at each
// change), so a run played offline, or still unsent when the app closes, goes
// out at a later launch. A run the server could not take now (no answer, a
// server error, "busy", "rate limited") is tried again later, waiting longer
// each time (2 s doubling to 5 minutes, or what Retry-After asks); a run the
// server refused on its merits (a bad replay, a score its replay does not
// earn) is dropped with a log line, since sending it again would not change
// the answer. Everything runs on the main loop: the transport does the
// waiting.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileStore.h"
#include "engine/Http.h"
#include "engine/OnlineBoards.h"
#include "engine/Services.h"

namespace game {

class ScoreClient final : public engine::OnlineBoards {
 public:
  static constexpr const char* kFile = "scoreboard.json";
  // The setting that overrides the configuration's "scoreServer".
  static constexpr const char* kServerSetting = "ScoreServer";
  static constexpr size_t kMaxFileBytes = size_t(64) << 20;
  static constexpr size_t kMaxQueued = 16;          // runs waiting to be sent
  static constexpr size_t kMaxReplayBytes = size_t(1) << 20;  // larger sessions are not sent
  static constexpr int64_t kFirstRetryMs = 2000;
  static constexpr int64_t kLongestRetryMs = 5 * 60 * 1000;
  static constexpr int64_t kLongestWaitMs = 60 * 60 * 1000;  // the most a Retry-After gets
  static constexpr size_t kMaxNameLength = 16;
  static constexpr int kTopEntries = 10;

  // Fills bytes from a proper random source (the player's id).
  using RandomBytes = std::function<void(std::span<uint8_t> bytes)>;

  struct Setup {
    std::string server;                   // "" : the boards are off
    engine::FileStore* files = nullptr;   // null: nothing kept across launches
    std::string folder;                   // the data folder
    const engine::Clock* clock = nullptr; // retry timing (UTC milliseconds)
    engine::HttpTransport* transport = nullptr;
    RandomBytes randomBytes;
  };
  explicit ScoreClient(Setup setup);

  // True for "" (off) and http or https addresses with a host; a trailing
  // slash is taken off by SetServer.
  static bool ValidServer(std::string_view url);
  // "alltime" or "daily-YYYY-MM-DD": the boards the server keeps.
  static bool ValidBoard(std::string_view board);
  // What of a typed name the boards take: letters, digits, blanks, '-', '_'
  // and '.', blanks squeezed and trimmed, at most kMaxNameLength characters.
  static std::string CleanName(std::string_view typed);
  // "Pilot" and four hex digits of the id.
  static std::string DefaultName(std::string_view playerId);

  // ---- engine::OnlineBoards ----
  const std::string& Server() const override { return server_; }
  void SetServer(std::string_view url) override;
  const std::string& PlayerId() const override { return playerId_; }
  const std::string& DisplayName() const override { return name_; }
  bool NameChosen() const override { return nameChosen_; }
  bool SetDisplayName(std::string_view name) override;
  void KeepDisplayName() override;
  void Submit(std::string_view board, int32_t score, std::span<const uint8_t> replay) override;
  int32_t BestSubmitted(std::string_view board) const override;
  void Fetch(std::string_view board) override;
  const engine::OnlineBoard& Board(std::string_view board) const override;
  void Pump() override;

  // ---- for the console and tests ----
  struct Queued {
    std::string board;
    int32_t score = 0;
    std::string replay;  // base64
    int attempts = 0;
  };
  const std::vector<Queued>& Queue() const { return queue_; }
  bool Sending() const { return sendingId_ != 0; }
  // No request of any kind is on its way.
  bool Idle() const { return inFlight_.empty(); }
  // When the first queued run is tried next (UTC ms; 0: as soon as possible).
  int64_t NextAttemptMs() const { return nextAttemptMs_; }
  // The last answer to a submission, e.g. "accepted alltime 120 rank 3",
  // "refused score_mismatch", "offline" ("" before any).
  const std::string& LastResult() const { return lastResult_; }
  // The rank of the last accepted run on a board (0: none).
  int LastRank(std::string_view board) const;
  // Skips the wait before the next try.
  void RetryNow() { nextAttemptMs_ = 0; }

 private:
  enum class Kind : uint8_t { Submit, Top, Around };
  struct InFlight {
    uint32_t id = 0;
    Kind kind = Kind::Submit;
    std::string board;
  };

  void Load();
  void Save();
  void EnsureIdentity();
  int64_t Now() const;
  void StartNextSubmission();
  void Send(Kind kind, const std::string& board, engine::HttpRequest request);
  void OnSubmitted(const engine::HttpResponse& response);
  void OnBoard(Kind kind, const std::string& board, const engine::HttpResponse& response);
  void Backoff(int retryAfterSeconds);
  engine::OnlineBoard& BoardFor(const std::string& board);

  std::string server_;
  engine::FileStore* files_;
  std::string path_;
  const engine::Clock* clock_;
  engine::HttpTransport* transport_;
  RandomBytes randomBytes_;

  std::string playerId_;
  std::string name_;
  bool nameChosen_ = false;
  std::vector<Queued> queue_;
  std::map<std::string, int32_t, std::less<>> best_;   // per board, sent or queued
  std::map<std::string, int, std::less<>> ranks_;      // per board, the last accepted rank
  std::map<std::string, engine::OnlineBoard, std::less<>> boards_;

  std::vector<InFlight> inFlight_;
  uint32_t nextId_ = 1;
  uint32_t sendingId_ = 0;  // the queue's head is on its way
  int64_t nextAttemptMs_ = 0;
  bool offlineSaid_ = false;  // the log says "cannot reach" once per spell
  std::string lastResult_;
  engine::HttpResponse response_;  // reused by Pump
};

}  // namespace game
