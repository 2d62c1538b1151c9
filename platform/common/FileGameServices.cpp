/*
 * Keeps achievements and scores in memory and mirrors them to one text file. Open loads the file
 * once; after that each report is applied to the records, and only a report that changes them
 * writes the whole file again. Serialize and Parse are two halves of one format: Parse insists on
 * the order and spelling Serialize produces, so a change to one needs the same change in the
 * other.
 */
#include "platform/common/FileGameServices.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"
#include "platform/common/Files.h"

namespace platform {
namespace {

constexpr std::string_view kMagic = "skyfold-services 1\n";

// A number exactly as the writer spells it: no sign but '-', no leading zeros, no "-0".
bool ParseWhole(std::string_view field, int64_t& value) {
  if (field.empty()) return false;
  const char* end = field.data() + field.size();
  auto [next, ec] = std::from_chars(field.data(), end, value);
  return ec == std::errc() && next == end && std::to_string(value) == field;
}

// Splits a line on single blanks into at most out.size() fields; the count, or
// out.size() + 1 when there are more.
size_t Split(std::string_view line, std::array<std::string_view, 4>& out) {
  size_t n = 0;
  while (true) {
    const size_t blank = line.find(' ');
    // Tested before storing: with four fields taken and text still left after the fourth blank,
    // this returns 5, which matches no record kind.
    if (n == out.size()) return n + 1;
    out[n++] = line.substr(0, blank);
    if (blank == std::string_view::npos) return n;
    line.remove_prefix(blank + 1);
  }
}

}  // namespace

std::unique_ptr<FileGameServices> FileGameServices::Open(std::string path,
                                                         const engine::Clock* clock) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<FileGameServices> client(new FileGameServices(std::move(path), clock));
  client->Load();
  return client;
}

void FileGameServices::Load() {
  records_.Clear();
  std::string why;
  if (std::optional<std::vector<uint8_t>> bytes = ReadFileLimited(path_, kMaxFileSize)) {
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // The records are replaced only after the whole text has parsed, so a bad last line leaves
    // none of the earlier ones behind.
    if (std::optional<engine::GameServicesRecords> records = Parse(text, why)) {
      records_ = std::move(*records);
      return;
    }
  } else if (!PathExists(path_)) {
    return;  // nothing unlocked yet
  } else {
    why = "it cannot be read";  // ReadFileLimited said why on the log
  }
  // Renaming frees path_, so the next Write makes a new file and the damaged one stays for
  // inspection.
  const std::string broken = BrokenName(path_);
  if (std::rename(path_.c_str(), broken.c_str()) != 0) {
    engine::Log::Error("game services store " + path_ + " is damaged (" + why +
                       ") and could not be moved aside (" + std::strerror(errno) +
                       "); starting empty");
    return;
  }
  engine::Log::Error("game services store " + path_ + " is damaged (" + why + "); kept it as " +
                     broken + " and started with no records");
}

std::string FileGameServices::Serialize(const engine::GameServicesRecords& records) {
  std::string out(kMagic);
  for (const engine::AchievementRecord& a : records.Unlocked())
    out += "achievement " + a.id + ' ' + std::to_string(a.unlockedMs) + '\n';
  // A score of 900 at time 1000 on board daily becomes "score daily 900 1000". Each board's scores
  // must come out together and best first, or Parse refuses the file.
  for (const engine::GameServicesRecords::Board& b : records.Boards())
    for (const engine::ScoreRecord& s : b.scores)
      out += "score " + b.id + ' ' + std::to_string(s.score) + ' ' + std::to_string(s.atMs) + '\n';
  return out;
}

std::optional<engine::GameServicesRecords> FileGameServices::Parse(std::string_view text,
                                                                   std::string& why) {
  if (text.substr(0, kMagic.size()) != kMagic) {
    why = "it does not start with \"skyfold-services 1\"";
    return std::nullopt;
  }
  text.remove_prefix(kMagic.size());
  engine::GameServicesRecords records;
  // The writer puts the achievements first, then each leaderboard's scores
  // together; anything else is not a file it wrote.
  bool scoresBegun = false;
  // The board of the latest score line, as a view into the caller's text.
  std::string_view board;
  for (int lineNo = 2; !text.empty(); ++lineNo) {
    auto bad = [&why, lineNo](const char* what) {
      why = "line " + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    const size_t eol = text.find('\n');
    if (eol == std::string_view::npos) return bad("no line end");
    const std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol + 1);

    std::array<std::string_view, 4> f;
    const size_t n = Split(line, f);
    int64_t a = 0, b = 0;
    if (n == 3 && f[0] == "achievement") {
      if (scoresBegun) return bad("an achievement after the scores");
      if (!engine::GameServicesLimits::ValidId(f[1])) return bad("malformed achievement id");
      if (!ParseWhole(f[2], a)) return bad("malformed time");
      // The file holds only finished achievements, so each is replayed as full progress with its
      // stored time.
      if (!records.ApplyProgress(f[1], 100.0, a)) return bad("achievement repeated or too many");
    } else if (n == 4 && f[0] == "score") {
      if (!engine::GameServicesLimits::ValidId(f[1])) return bad("malformed leaderboard id");
      if (!ParseWhole(f[2], a) || !ParseWhole(f[3], b)) return bad("malformed score or time");
      const std::vector<engine::ScoreRecord> before = records.Scores(f[1]);
      // For boards in the order A, B, A the third line fails here: A is no longer the current
      // board but already has scores.
      if (f[1] != board && !before.empty()) return bad("a leaderboard's scores apart");
      scoresBegun = true;
      board = f[1];
      // Written best first, so each score goes to the end of its board.
      if (!before.empty() && before.back().score < a) return bad("scores out of order");
      if (!records.ApplyScore(f[1], a, b)) return bad("too many scores or leaderboards");
    } else {
      return bad("unknown record");
    }
  }
  return records;
}

void FileGameServices::Activate(bool debugLog) {
  debugLog_ = debugLog;
}

// SignedIn() is false until this has run. The report methods do not look at the flag.
bool FileGameServices::Authenticate() {
  // The local player needs no account.
  signedIn_ = true;
  return true;
}

void FileGameServices::ReportScore(std::string_view leaderboard, int64_t score) {
  // The check protects the file: an id such as "top ten" would make a score line of five fields,
  // and the next start would set the whole file aside.
  if (!engine::GameServicesLimits::ValidId(leaderboard)) {
    engine::Log::Error("game services: refused a score for a malformed leaderboard id");
    return;
  }
  if (records_.ApplyScore(leaderboard, score, Now())) Write();
}

void FileGameServices::ReportProgress(std::string_view achievement, double progress) {
  if (!engine::GameServicesLimits::ValidId(achievement)) {
    engine::Log::Error("game services: refused progress for a malformed achievement id");
    return;
  }
  // ApplyProgress tells whether the records changed; a report that changes nothing costs no disk
  // write.
  if (records_.ApplyProgress(achievement, progress, Now())) Write();
}

void FileGameServices::Write() {
  // A failed write is logged by the file helpers; the records stay in memory
  // and the next change tries the whole file again.
  AtomicWriteFile(path_, std::string_view(Serialize(records_)));
}

}  // namespace platform
