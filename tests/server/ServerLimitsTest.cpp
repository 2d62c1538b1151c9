// The score server against hostile and clumsy clients: every malformed
// request a clear JSON error, the limits (body, names, rates, frames,
// processor time, the verification queue) each with its own answer, and the
// CORS answers the browser build needs.

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "ServerKit.h"
#include "game/shop/Base64.h"

namespace servertest {
namespace {

using nlohmann::json;

// One row of the table: the trace label, the status and error code expected, and the exact body to
// post.
struct Malformed {
  const char* name;
  int status;
  const char* code;
  std::string body;
};

// Starts from a submission built on a real recording and changes one field, so the refusal can be
// put down to that field. A nullptr value leaves the key in place with JSON null; it does not
// remove it.
std::string WithField(const char* key, json value) {
  const auto& r = Recordings::Get();
  json body = json::parse(RunBody(PlayerId(1), "Ann", "alltime", r.ordinary[3].score, r.ordinary[3].bytes));
  body[key] = std::move(value);
  return body.dump();
}

TEST(ScoreServerLimits, EveryMalformedSubmissionIsAClearJsonError) {
  TempDir dir;
  // The kit's raised rate limits matter here: all these posts come from one address, and most
  // carry the same player id.
  ServerProcess server(dir.path() + "/board.db");
  ASSERT_TRUE(server.Start());
  // The last two rows aim at different limits. The first is 600 * 1024 = 614,400 spaces. The
  // second is a smaller body whose replay is 400 * 1024 = 409,600 base64 characters, or 307,200
  // bytes once decoded.
  const std::vector<Malformed> cases = {
      {"not JSON", 400, "bad_json", "{\"player\": "},
      {"not an object", 400, "bad_json", "[1, 2]"},
      {"no player", 400, "bad_player", WithField("player", nullptr)},
      {"a player id in capitals", 400, "bad_player", WithField("player", "0123456789ABCDEF0123456789ABCDEF")},
      {"an empty name", 400, "bad_name", WithField("name", "")},
      {"a name of 17 characters", 400, "bad_name", WithField("name", "abcdefghijklmnopq")},
      {"a name with markup", 400, "bad_name", WithField("name", "<b>Ann</b>")},
      {"a name with two spaces in a row", 400, "bad_name", WithField("name", "Ann  Lee")},
      {"a name from the word list, disguised", 400, "bad_name", WithField("name", "Sh1tPilot")},
      {"a name of control characters", 400, "bad_name", WithField("name", "Ann\nLee")},
      {"a board that is not one", 400, "bad_board", WithField("board", "weekly")},
      {"a day that does not exist", 400, "bad_board", WithField("board", "daily-2027-02-30")},
      {"a day long after today", 400, "bad_board", WithField("board", "daily-2999-01-01")},
      {"a score as text", 400, "bad_score", WithField("score", "12")},
      {"a negative score", 400, "bad_score", WithField("score", -1)},
      {"a fractional score", 400, "bad_score", WithField("score", 1.5)},
      {"a replay that is not base64", 400, "bad_replay", WithField("replay", "!!!!")},
      {"a replay that is not a replay", 400, "bad_replay", WithField("replay", "aGVsbG8gd29ybGQ=")},
      {"a body over the limit", 413, "too_large", std::string(600 * 1024, ' ')},
      {"a replay over the limit", 413, "too_large", WithField("replay", std::string(400 * 1024, 'A'))},
  };
  for (const Malformed& m : cases) {
    SCOPED_TRACE(m.name);
    auto res = server.Client().Post("/v1/runs", m.body, "application/json");
    // A false result means no HTTP answer came at all, so even an oversized body must get a proper
    // reply and not just a dropped connection.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, m.status) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    const json answer = json::parse(res->body, nullptr, false);
    EXPECT_EQ(answer.value("error", ""), m.code) << res->body;
    EXPECT_FALSE(answer.value("message", "").empty());
  }
  // The readers' mistakes, and the board nobody has flown.
  const std::vector<std::tuple<std::string, int, std::string>> reads = {
      {"/v1/boards/alltime?limit=0", 400, "bad_limit"},
      {"/v1/boards/alltime?limit=101", 400, "bad_limit"},
      {"/v1/boards/alltime?around=me", 400, "bad_player"},
      {"/v1/nothing", 404, "not_found"},
  };
  // The limits 0 and 101 are both refused, and "me" fails because around wants a player id.
  for (const auto& [path, status, code] : reads) {
    SCOPED_TRACE(path);
    auto res = server.Client().Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, status);
    EXPECT_EQ(json::parse(res->body, nullptr, false).value("error", ""), code) << res->body;
  }
  // Reading is more lenient than submitting: "weekly" was refused as a board above, yet here it
  // gives 200 with an empty list. "alltime" is empty too, because no post in this test was
  // accepted.
  for (const char* empty : {"/v1/boards/weekly", "/v1/boards/daily-2031-05-06", "/v1/boards/alltime"}) {
    auto res = server.Client().Get(empty);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(json::parse(res->body)["entries"], json::array()) << empty;
  }
  // Asks the file directly, so a refused run that was stored but hidden by the server would still
  // show. A failed query gives an empty string, which does not pass for "0".
  EXPECT_EQ(QueryOne(dir.path() + "/board.db", "SELECT COUNT(*) FROM runs"), "0");
}

TEST(ScoreServerLimits, TheBrowserMayCallFromAnotherOrigin) {
  TempDir dir;
  ServerProcess server(dir.path() + "/board.db");
  ASSERT_TRUE(server.Start());
  httplib::Client c = server.Client();
  // Before a cross-origin POST of JSON a browser sends this OPTIONS request, and it goes on only
  // if the answer allows the origin, the method and the Content-Type header.
  auto preflight = c.Options("/v1/runs", {{"Origin", "http://127.0.0.1:8080"}, {"Access-Control-Request-Method", "POST"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "GET, POST, OPTIONS");
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
  auto health = c.Get("/v1/health");
  // The body is not JSON on purpose. Error answers need the CORS header as well, or a page's
  // script could not read why it was refused.
  auto refused = c.Post("/v1/runs", "nonsense", "application/json");
  ASSERT_TRUE(health && refused);
  EXPECT_EQ(health->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "*");
  // A browser's script reads the wait a refusal asks for only if it is exposed.
  EXPECT_EQ(refused->get_header_value("Access-Control-Expose-Headers"), "Retry-After");
}

// A service manager may stop the server the moment it says it listens.
TEST(ScoreServerLimits, SigtermStopsTheServerEvenAtOnce) {
  TempDir dir;
  // No request is sent between Start and Stop, so the signal arrives right after the listening
  // line. Each round opens the same database file, so a stopped server must also leave it fit for
  // the next start.
  for (int i = 0; i < 5; ++i) {
    ServerProcess server(dir.path() + "/board.db");
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(server.Stop()) << "round " << i << ": SIGTERM did not stop it";
  }
  // The same check for a server that has already handled a connection. Stop returns true only for
  // exit status 0 within its time limit.
  ServerProcess server(dir.path() + "/board.db");
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(server.Client().Get("/v1/health"));
  EXPECT_TRUE(server.Stop()) << "SIGTERM did not stop a server that had answered";
}

TEST(ScoreServerLimits, TooManySubmissionsFromOneAddressWaitTheirTurn) {
  TempDir dir;
  // Replaces the kit's 100000 per address and leaves the player limit at 1000. Each post also uses
  // another player id, so only the address can be what is counted.
  ServerProcess server(dir.path() + "/board.db", {"--runs-per-minute-address", "2"});
  ASSERT_TRUE(server.Start());
  const auto& r = Recordings::Get();
  for (int i = 0; i < 3; ++i) {
    auto res = server.Client().Post("/v1/runs", RunBody(PlayerId(i), "Ann", "alltime", r.ordinary[i].score, r.ordinary[i].bytes),
                                    "application/json");
    ASSERT_TRUE(res);
    // With a limit of 2, posts 0 and 1 are accepted and post 2 is refused.
    if (i < 2) {
      EXPECT_EQ(res->status, 200) << res->body;
    } else {
      EXPECT_EQ(res->status, 429) << res->body;
      EXPECT_EQ(json::parse(res->body)["error"], "rate_limited");
      // The header must be a whole number of seconds, at least 1; stoi throws and fails the test
      // if it is missing or not a number.
      EXPECT_GE(std::stoi(res->get_header_value("Retry-After")), 1);
    }
  }
}

TEST(ScoreServerLimits, TooManySubmissionsFromOnePlayerWaitTheirTurn) {
  TempDir dir;
  // Here the address limit stays at 100000, so a refusal must come from the player's limit of 1.
  ServerProcess server(dir.path() + "/board.db", {"--runs-per-minute-player", "1"});
  ASSERT_TRUE(server.Start());
  const auto& r = Recordings::Get();
  auto first = server.Client().Post("/v1/runs", RunBody(PlayerId(1), "Ann", "alltime", r.ordinary[0].score, r.ordinary[0].bytes), "application/json");
  auto second = server.Client().Post("/v1/runs", RunBody(PlayerId(1), "Ann", "alltime", r.ordinary[1].score, r.ordinary[1].bytes), "application/json");
  // Sends the very replay that was just refused to the first player. Its acceptance shows that the
  // refusal was about the player and that the refused run did not use up the replay.
  auto other = server.Client().Post("/v1/runs", RunBody(PlayerId(2), "Bo", "alltime", r.ordinary[1].score, r.ordinary[1].bytes), "application/json");
  ASSERT_TRUE(first && second && other);
  EXPECT_EQ(first->status, 200);
  EXPECT_EQ(second->status, 429);
  EXPECT_EQ(other->status, 200) << "another player is not held back";
}

TEST(ScoreServerLimits, ALongerReplayThanTheFrameCapIsNotFlown) {
  TempDir dir;
  ServerProcess server(dir.path() + "/board.db", {"--frame-cap", "600"});
  ASSERT_TRUE(server.Start());
  const auto& r = Recordings::Get();
  // Guards the test's premise: if the long recording ever shrank to 600 frames or fewer, the cap
  // would not be reached and the checks below would mean nothing.
  ASSERT_GT(r.longRun.File().endFrame, 600u);
  auto res = server.Client().Post("/v1/runs", RunBody(PlayerId(1), "Ann", "alltime", r.longRun.score, r.longRun.bytes), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 422);
  EXPECT_EQ(json::parse(res->body)["error"], "frame_cap") << res->body;
}

TEST(ScoreServerLimits, AReplayOverTheProcessorBudgetIsStoppedAndTheVerifierComesBack) {
  TempDir dir;
  // The long recording is meant to need more than 10 ms of processor time to verify. One worker
  // leaves no second verifier to stand in for the one that is stopped.
  ServerProcess server(dir.path() + "/board.db", {"--cpu-budget-ms", "10", "--workers", "1"});
  ASSERT_TRUE(server.Start());
  const auto& r = Recordings::Get();
  auto res = server.Client().Post("/v1/runs", RunBody(PlayerId(1), "Ann", "alltime", r.longRun.score, r.longRun.bytes), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 422);
  EXPECT_EQ(json::parse(res->body)["error"], "cpu_budget") << res->body;
  // The verifier killed over its budget is replaced for the next submission.
  auto next = server.Client().Post("/v1/runs", "{}", "application/json");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 400);
}

TEST(ScoreServerLimits, AFullVerificationQueueSaysTryLater) {
  TempDir dir;
  // One run in verification and one waiting fill the server, so twelve senders at once should
  // leave some with no place.
  ServerProcess server(dir.path() + "/board.db", {"--workers", "1", "--queue", "1"});
  ASSERT_TRUE(server.Start());
  const auto& r = Recordings::Get();
  // Replays that fly to their end before they fail, each of other bytes.
  std::atomic<int> busy{0}, refused{0}, other{0};
  std::vector<std::thread> senders;
  // i is captured by value because the loop changes it. The rest is captured by reference, so the
  // threads must be joined before those locals go.
  for (int i = 0; i < 12; ++i) {
    senders.emplace_back([&, i] {
      game::ReplayFile f = r.longRun.File();
      // XOR with a number that is not zero always changes the hash, and the values 1 to 12 make
      // twelve different replays. Only the last checkpoint is altered, so a verifier finds the
      // mismatch late and stays occupied. The recording must have at least one checkpoint.
      f.checkpoints.back().hash ^= uint32_t(i + 1);
      auto res = server.Client().Post("/v1/runs", RunBody(PlayerId(i), "Ann", "alltime", f.finalScore, Encode(f)), "application/json");
      // Busy counts only in its full form: status, error code, message and a Retry-After header. A
      // partial match, a missing answer or an accepted run falls through to other.
      if (res && res->status == 503 && json::parse(res->body)["error"] == "busy" &&
          json::parse(res->body)["message"] == "try later" && !res->get_header_value("Retry-After").empty())
        ++busy;
      else if (res && res->status == 422)
        ++refused;
      else
        ++other;
    });
  }
  for (auto& t : senders) t.join();
  // How many senders find room depends on timing, so the split is not fixed. There must be some of
  // each outcome, and nothing outside the two.
  EXPECT_GT(busy.load(), 0);
  EXPECT_GT(refused.load(), 0);
  EXPECT_EQ(other.load(), 0);
}

}  // namespace
}  // namespace servertest
