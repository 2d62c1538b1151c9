/*
 * Turns score-server requests into a status and a JSON body. A submission passes the checks on its
 * own content first, then the player's budget and a lookup by replay hash, and reaches the
 * verifier only if that replay is not already kept for the board. The score is stored once the
 * verdict equals the claim. Board reads have a separate address budget. A StoreError in either
 * path is logged and answered with 503.
 */
#include "server/Api.h"

#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/replay/DailyTower.h"
#include "game/replay/ReplayFile.h"
#include "game/shop/Base64.h"
#include "server/Board.h"
#include "server/NameRules.h"

namespace server {
namespace {

using nlohmann::json;

// Uppercase hex is refused, so an id has one spelling as a limiter key and in the store.
bool IsPlayerId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Replaces rather than throws on bytes that are not UTF-8: a reply never fails.
std::string Dump(const json& body) { return body.dump(-1, ' ', false, json::error_handler_t::replace); }

ApiResponse Ok(const json& body) { return ApiResponse{200, Dump(body), 0}; }

void Report(const StoreError& e) { std::fprintf(stderr, "skyfold-server: %s\n", e.what()); }

// Starting from an array makes an empty board serialise as [] and not null.
json EntriesJson(const std::vector<Entry>& entries) {
  json out = json::array();
  for (const Entry& e : entries) out.push_back({{"rank", e.rank}, {"name", e.name}, {"score", e.score}, {"me", e.me}});
  return out;
}

// The status a refused verification answers with.
int StatusOf(const std::string& code) {
  // Any code not named here, whatever the verifier calls it, becomes 422.
  if (code == "bad_replay") return 400;
  if (code == "unavailable") return 503;
  return 422;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    // High nibble first: 0xAF gives "af", and a whole digest 64 characters.
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

// The limiters read options_, not the moved-from parameter, so options_ must stay declared before
// them in the class. The second argument is held to at least 1 even for a fractional rate. Reads
// are configured per second and passed per minute: the default 20 becomes 1200, with 40 as the
// second argument.
Api::Api(Store& store, Verifier& verifier, ApiOptions options)
    : store_(store),
      verifier_(verifier),
      options_(std::move(options)),
      runsByPlayer_(options_.runsPerMinutePlayer, std::max(1.0, options_.runsPerMinutePlayer)),
      runsByAddress_(options_.runsPerMinuteAddress, std::max(1.0, options_.runsPerMinuteAddress)),
      readsByAddress_(options_.readsPerSecondAddress * 60, std::max(1.0, 2 * options_.readsPerSecondAddress)) {}

int64_t Api::NowMs() const {
  if (options_.nowMs) return options_.nowMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

ApiResponse Api::Error(int status, std::string_view code, std::string_view message, int retryAfter) {
  return ApiResponse{status, Dump(json{{"error", code}, {"message", message}}), retryAfter};
}

// Touches neither store nor verifier, so it reports only that the process answers.
ApiResponse Api::Health() { return Ok({{"ok", true}}); }

ApiResponse Api::PostRun(std::string_view body, const std::string& address) {
  // Comes before the limiter, so an oversized body uses up none of the address's budget.
  if (body.size() > options_.maxBody)
    return Error(413, "too_large", "a submission is at most " + std::to_string(options_.maxBody) + " bytes");
  if (const int wait = runsByAddress_.Take("address:" + address))
    return Error(429, "rate_limited", "too many submissions from this address; try again later", wait);

  // With exceptions off, malformed input yields a discarded value, which is not an object, so one
  // test covers both cases.
  const json request = json::parse(body, nullptr, false);
  if (!request.is_object()) return Error(400, "bad_json", "the body is not a JSON object");
  // Null for a missing key or a value that is not a string. The pointer refers into request, which
  // must outlive its use.
  const auto text = [&](const char* key) -> const std::string* {
    const auto it = request.find(key);
    return it != request.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
  };

  const std::string* player = text("player");
  if (!player || !IsPlayerId(*player)) return Error(400, "bad_player", "player is 32 lowercase hexadecimal characters");
  const std::string* name = text("name");
  if (!name) return Error(400, "bad_name", "name is a string");
  if (std::string why = CheckName(*name); !why.empty()) return Error(400, "bad_name", why);
  const std::string* boardName = text("board");
  const std::optional<Board> board = boardName ? ParseBoard(*boardName) : std::nullopt;
  if (!board) return Error(400, "bad_board", "board is \"alltime\" or \"daily-YYYY-MM-DD\"");
  // Tomorrow's tower is out already where the day has begun; a later one is not.
  if (board->Daily() && board->day > game::DailyDay(NowMs()) + 1)
    return Error(400, "bad_board", "the tower of " + board->name.substr(6) + " is not out yet");
  // 3.0 parses as a float and is refused. An unsigned value from 2^63 up turns negative in int64_t
  // and fails the lower bound, so the narrowing below loses nothing.
  const auto score = request.find("score");
  if (score == request.end() || !score->is_number_integer() ||
      score->get<int64_t>() < 0 || score->get<int64_t>() > std::numeric_limits<int32_t>::max())
    return Error(400, "bad_score", "score is a whole number from 0");
  const int32_t claimed = int32_t(score->get<int64_t>());
  const std::string* replayText = text("replay");
  if (!replayText) return Error(400, "bad_replay", "replay is the base64 of the replay file");
  // Base64 spends 4 characters on every 3 bytes, rounded up: the default 262144 bytes allow 349528
  // characters. Testing the text length avoids decoding an oversized replay.
  if (replayText->size() > (options_.maxReplay + 2) / 3 * 4)
    return Error(413, "too_large", "a replay is at most " + std::to_string(options_.maxReplay) + " bytes");
  std::optional<std::vector<uint8_t>> bytes = game::Base64::Decode(*replayText);
  if (!bytes) return Error(400, "bad_replay", "replay is not base64 (standard alphabet, padded)");
  // Refused here, before it waits for a verifier, a file that is not one.
  std::string why;
  if (!game::ReplayFile::Decode(*bytes, why)) return Error(400, "bad_replay", "the replay is unusable: " + why);

  // Taken only now, so malformed submissions do not use up the player's budget; a repeat of a kept
  // replay still does.
  if (const int wait = runsByPlayer_.Take("player:" + *player))
    return Error(429, "rate_limited", "too many submissions from this player; try again later", wait);

  Run run;
  // Hashes the decoded bytes, and must do so before they are moved into the verify job.
  run.hash = Sha256Hex(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  run.board = board->name;
  run.player = *player;
  run.name = *name;
  run.score = claimed;
  try {
    // The same replay again (a client retrying after a lost answer) costs no verification.
    std::optional<Stored> seen = store_.Find(run.hash);
    // A replay kept under a different board does not count as a repeat and goes on to
    // verification.
    if (seen && seen->board == run.board) {
      if (seen->score != claimed)
        return Error(422, "score_mismatch", "this replay was kept with the score " + std::to_string(seen->score));
      return Ok({{"accepted", true}, {"board", seen->board}, {"score", seen->score}, {"rank", seen->rank},
                 {"duplicate", true}});
    }

    // bytes is empty after this move. The day is -1 for the all-time board. No future means the
    // job was not taken, and the client is told to retry in 5 seconds.
    std::optional<std::future<Verdict>> pending = verifier_.Submit(VerifyJob{std::move(*bytes), claimed, board->day});
    if (!pending) return Error(503, "busy", "try later", 5);
    // Blocks the calling thread until the verdict is in.
    const Verdict verdict = pending->get();
    // Only a 503 carries a retry delay; the other refusals send 0, meaning no Retry-After.
    if (!verdict.ok) return Error(StatusOf(verdict.code), verdict.code, verdict.message, StatusOf(verdict.code) == 503 ? 5 : 0);
    if (verdict.score != claimed) return Error(422, "score_mismatch", "the replay earns " + std::to_string(verdict.score));

    run.frames = verdict.frames;
    // Read after verification, so the time spent waiting is included.
    run.nowMs = NowMs();
    const Stored stored = store_.Submit(run);
    return Ok({{"accepted", true}, {"board", stored.board}, {"score", stored.score}, {"rank", stored.rank},
               {"duplicate", stored.duplicate}});
  } catch (const StoreError& e) {
    // The store's own message goes to stderr; the client gets a general one.
    Report(e);
    return Error(503, "unavailable", "the scores cannot be stored right now; try later", 5);
  }
}

ApiResponse Api::GetBoard(std::string_view name, const std::optional<std::string>& limitText,
                          const std::optional<std::string>& around, const std::string& address) {
  if (const int wait = readsByAddress_.Take("address:" + address))
    return Error(429, "rate_limited", "too many reads from this address; try again later", wait);
  int limit = kDefaultLimit;
  if (limitText) {
    // Three digits at most keep std::stoi from throwing. Empty, "-5" and "1000" all become 0,
    // which the range check refuses.
    const bool digits = !limitText->empty() && limitText->size() <= 3 &&
                        limitText->find_first_not_of("0123456789") == std::string::npos;
    limit = digits ? std::stoi(*limitText) : 0;
    if (limit < 1 || limit > kMaxLimit) return Error(400, "bad_limit", "limit is a whole number from 1 to 100");
  }
  if (around && !IsPlayerId(*around)) return Error(400, "bad_player", "around is a player id: 32 lowercase hexadecimal characters");
  const std::optional<Board> board = ParseBoard(name);
  // A board nobody can submit to is a board nobody has flown: empty, not an error.
  if (!board) return Ok({{"board", name.size() <= 64 ? std::string(name) : std::string(name.substr(0, 64))}, {"entries", json::array()}});
  try {
    // When the player has entries here, limit is checked but has no effect: kAroundSpan decides
    // the size.
    std::vector<Entry> entries;
    if (around) entries = store_.Around(board->name, *around, kAroundSpan);
    // A player with no entry there yet sees the top of the board.
    if (!around || entries.empty()) entries = store_.Top(board->name, limit);
    return Ok({{"board", board->name}, {"entries", EntriesJson(entries)}});
  } catch (const StoreError& e) {
    Report(e);
    return Error(503, "unavailable", "the boards cannot be read right now; try later", 5);
  }
}

}  // namespace server
