// The score server end to end: the real binary on loopback, fed sessions the
// headless game recorded, on SQLite and on a PostgreSQL cluster the tests
// start themselves. What a player or a cheater can send, and what the boards
// then show.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "ServerKit.h"

namespace servertest {
namespace {

using nlohmann::json;

// One database of the given kind per test.
class ScoreServer : public ::testing::TestWithParam<std::string> {
 protected:
  // The test parameter, "sqlite" or "postgresql", picks the kind of database. After this step
  // `db_` names it, both for the servers that Serve starts and for the direct queries through
  // QueryOne.
  void SetUp() override {
    SKYFOLD_TEST_DATABASE(db_, GetParam(), dir_.path());
  }
  // Starts a server on this test's database. A second call within a test opens the same data
  // again, which the kill test uses as its restart. A failed start is recorded but does not end
  // the test, since gtest's ASSERT macros only work in functions returning void. The caller owns
  // the process object.
  std::unique_ptr<ServerProcess> Serve(std::vector<std::string> extra = {}) {
    auto s = std::make_unique<ServerProcess>(db_, std::move(extra));
    EXPECT_TRUE(s->Start()) << "the server did not start";
    return s;
  }

  TempDir dir_;
  std::string db_;
};

// Sends one submission and returns the parsed answer. With no response at all it returns
// {"transport": "failed"} and leaves `*status` untouched, so callers set that to 0 beforehand. A
// body that is not JSON gives a discarded value instead of an exception, so code that may meet a
// cut-off answer must check is_object() before calling value().
json Post(ServerProcess& s, const std::string& body, int* status = nullptr) {
  auto res = s.Client().Post("/v1/runs", body, "application/json");
  if (!res) return json{{"transport", "failed"}};
  if (status) *status = res->status;
  return json::parse(res->body, nullptr, false);
}

// A missing response or a status other than 200 marks the test failed but does not stop it.
// Without a response the result is a null value.
json Board(ServerProcess& s, const std::string& path) {
  auto res = s.Client().Get(path);
  EXPECT_TRUE(res && res->status == 200) << path;
  return res ? json::parse(res->body, nullptr, false) : json{};
}

TEST_P(ScoreServer, AnHonestRunIsRankedAndShown) {
  const auto& r = Recordings::Get();
  auto server = Serve();
  int status = 0;
  const json a = Post(*server, RunBody(PlayerId(1), "Ann", "alltime", r.ordinary[20].score, r.ordinary[20].bytes), &status);
  ASSERT_EQ(status, 200) << a;
  // The whole object is compared, so an extra or missing field in the answer fails too.
  EXPECT_EQ(a, (json{{"accepted", true}, {"board", "alltime"}, {"score", r.ordinary[20].score}, {"rank", 1}, {"duplicate", false}}));
  const json b = Post(*server, RunBody(PlayerId(2), "Bob", "alltime", r.ordinary[0].score, r.ordinary[0].bytes), &status);
  ASSERT_EQ(status, 200) << b;
  // Equal scores share a rank: if both recordings ended on the same score Bob is 1 as well,
  // otherwise 2.
  const int bobRank = r.ordinary[0].score == r.ordinary[20].score ? 1 : 2;
  EXPECT_EQ(b["rank"], bobRank);
  const json top = Board(*server, "/v1/boards/alltime");
  EXPECT_EQ(top, (json{{"board", "alltime"},
                       {"entries", {{{"rank", 1}, {"name", "Ann"}, {"score", r.ordinary[20].score}, {"me", false}},
                                    {{"rank", bobRank}, {"name", "Bob"}, {"score", r.ordinary[0].score}, {"me", false}}}}}));
  // A player's entry is their best: a lower run later changes the name only.
  ASSERT_EQ(Post(*server, RunBody(PlayerId(1), "Annie", "alltime", r.ordinary[1].score, r.ordinary[1].bytes), &status)["rank"], 1);
  // Asking around a player is what turns `me` true for their entry; the plain request above gave
  // false for everyone.
  const json again = Board(*server, "/v1/boards/alltime?around=" + PlayerId(1));
  ASSERT_EQ(again["entries"].size(), 2u) << again;
  EXPECT_EQ(again["entries"][0], (json{{"rank", 1}, {"name", "Annie"}, {"score", r.ordinary[20].score}, {"me", true}}));
  EXPECT_EQ(again.dump().find(PlayerId(1)), std::string::npos) << "player ids are never sent back";
}

// How a submission can lie, and the reason it is refused with.
struct Lie {
  const char* name;
  // The value expected in the answer's "error" field.
  const char* code;
  // Makes the body from the recordings.
  std::string (*body)(const Recordings&);
};

// Changes a copy of the recording, so the shared one stays intact for other cases, and encodes it
// again. `claim` is the score stated in the request, separate from the one inside the replay, so a
// case can make the two agree or differ. `change` is a plain function pointer: lambdas passed here
// cannot capture.
std::string Tampered(const Recorded& rec, void (*change)(game::ReplayFile&), const std::string& board, int64_t claim) {
  game::ReplayFile f = rec.File();
  change(f);
  return RunBody(PlayerId(9), "Mallory", board, claim, Encode(f));
}

const Lie kLies[] = {
    {"claims another score than the replay's", "score_mismatch",
     [](const Recordings& r) { return RunBody(PlayerId(9), "Mallory", "alltime", r.ordinary[12].score + 100, r.ordinary[12].bytes); }},
    {"edited the score inside the replay", "score_mismatch",
     [](const Recordings& r) {
       // The replay's own score and the claimed one are raised by the same 100, so they agree with
       // each other and comparing those two alone would not find the change.
       return Tampered(r.ordinary[12], [](game::ReplayFile& f) { f.finalScore += 100; }, "alltime", r.ordinary[12].score + 100);
     }},
    {"altered its inputs", "checkpoint_mismatch",
     [](const Recordings& r) {
       // Drops the middle event, for example index 4 of 9, and leaves the score as recorded. The
       // list must not be empty, as erasing at end() is undefined.
       return Tampered(r.ordinary[12], [](game::ReplayFile& f) { f.events.erase(f.events.begin() + long(f.events.size() / 2)); },
                       "alltime", r.ordinary[12].score);
     }},
    {"altered a checkpoint", "checkpoint_mismatch",
     [](const Recordings& r) {
       // Flipping the lowest bit guarantees a hash different from the recorded one, whatever its
       // value.
       return Tampered(r.ordinary[12], [](game::ReplayFile& f) { f.checkpoints[f.checkpoints.size() / 2].hash ^= 1; },
                       "alltime", r.ordinary[12].score);
     }},
    {"recorded under other rules", "rules_mismatch",
     [](const Recordings& r) {
       // One above the current number, so the case stays valid when kRules is raised.
       return Tampered(r.ordinary[12], [](game::ReplayFile& f) { f.rules = game::ReplayFile::kRules + 1; }, "alltime",
                       r.ordinary[12].score);
     }},
    {"a session of the rules before, its clicks kept by object id", "rules_mismatch",
     [](const Recordings& r) {
       // Click targets are rewritten as well, yet the expected reason is the rules, not a
       // checkpoint.
       return Tampered(r.ordinary[12], [](game::ReplayFile& f) {
         f.format = 1;
         f.rules = 2;
         f.names.clear();
         for (game::ReplayEvent& e : f.events)
           if (e.kind == game::ReplayEvent::Kind::Click) e.target = 4000;
       }, "alltime", r.ordinary[12].score);
     }},
    {"a session stored by the build before", "rules_mismatch",
     [](const Recordings&) {
       std::ifstream in(std::string(SKYFOLD_TEST_DATA) + "/old-replays/continue-rules2.replay", std::ios::binary);
       const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
       std::string error;
       // The claim is taken from the file itself, so a differing score is not what sets this case
       // apart. If decoding fails, -1 is claimed and the bytes are sent all the same.
       const auto f = game::ReplayFile::Decode(bytes, error);
       return RunBody(PlayerId(9), "Mallory", "alltime", f ? f->finalScore : -1, bytes);
     }},
    {"its start control's click moved to a button that is not there", "checkpoint_mismatch",
     [](const Recordings& r) {
       // at() throws on an empty name list, where [] would be undefined.
       return Tampered(r.ordinary[12], [](game::ReplayFile& f) { f.names.at(0) = "Canvas/NoSuchButton"; }, "alltime",
                       r.ordinary[12].score);
     }},
    {"a daily run sent to the all-time board", "daily_mismatch",
     [](const Recordings& r) { return RunBody(PlayerId(9), "Mallory", "alltime", r.daily[2].score, r.daily[2].bytes); }},
    {"an ordinary run sent to a daily board", "daily_mismatch",
     [](const Recordings& r) {
       return RunBody(PlayerId(9), "Mallory", DailyBoard(r.today), r.ordinary[12].score, r.ordinary[12].bytes);
     }},
    {"today's tower sent to yesterday's board", "daily_mismatch",
     [](const Recordings& r) { return RunBody(PlayerId(9), "Mallory", DailyBoard(r.today - 1), r.daily[2].score, r.daily[2].bytes); }},
    {"a daily run that says it is today's but flies other draws", "daily_mismatch",
     [](const Recordings& r) {
       // Board, day and score all stay right; a single bit of the recorded random state is the
       // only difference.
       return Tampered(r.daily[2], [](game::ReplayFile& f) { f.random.s[0] ^= 1; }, DailyBoard(r.today), r.daily[2].score);
     }},
    {"a daily run at another stage", "daily_mismatch",
     [](const Recordings& r) {
       return Tampered(r.daily[2], [](game::ReplayFile& f) {
         // A recording without a "Stage" setting, or already at 6, would pass through unchanged,
         // so the case depends on the daily one having another value there.
         for (auto& [key, value] : f.settings)
           if (key == "Stage") value = int32_t(6);
       }, DailyBoard(r.today), r.daily[2].score);
     }},
};

TEST_P(ScoreServer, EveryLieIsRefusedWithItsReasonAndNothingIsStored) {
  const auto& r = Recordings::Get();
  auto server = Serve();
  for (const Lie& lie : kLies) {
    SCOPED_TRACE(lie.name);
    // Reset for each case, so a request that got no response shows 0 and not the 422 of the case
    // before.
    int status = 0;
    const json answer = Post(*server, lie.body(r), &status);
    EXPECT_EQ(status, 422) << answer;
    EXPECT_EQ(answer.value("error", ""), lie.code) << answer;
    EXPECT_FALSE(answer.value("message", "").empty());
  }
  EXPECT_TRUE(Board(*server, "/v1/boards/alltime")["entries"].empty());
  EXPECT_TRUE(Board(*server, "/v1/boards/" + DailyBoard(r.today))["entries"].empty());
  // Counts rows directly, which also covers boards not asked for above, such as yesterday's.
  EXPECT_EQ(QueryOne(db_, "SELECT COUNT(*) FROM runs"), "0");
}

TEST_P(ScoreServer, TheSameReplayTwiceCountsOnce) {
  const auto& r = Recordings::Get();
  auto server = Serve();
  const std::string body = RunBody(PlayerId(3), "Cy", "alltime", r.ordinary[2].score, r.ordinary[2].bytes);
  int status = 0;
  EXPECT_EQ(Post(*server, body, &status)["duplicate"], false);
  // Sent again, also by someone else who copied it.
  EXPECT_EQ(Post(*server, body, &status)["duplicate"], true);
  // Player and name differ here and only the replay bytes are the same, so a duplicate is
  // recognised by the replay, not by the sender. It is still answered with 200.
  const json stolen = Post(*server, RunBody(PlayerId(4), "Dee", "alltime", r.ordinary[2].score, r.ordinary[2].bytes), &status);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(stolen["duplicate"], true);
  const json top = Board(*server, "/v1/boards/alltime");
  ASSERT_EQ(top["entries"].size(), 1u) << top;
  EXPECT_EQ(top["entries"][0]["name"], "Cy");
  EXPECT_EQ(QueryOne(db_, "SELECT COUNT(*) FROM runs"), "1");
}

TEST_P(ScoreServer, TheDailyBoardOfTwoPlayersOnTheSameDay) {
  const auto& r = Recordings::Get();
  auto server = Serve();
  const std::string board = DailyBoard(r.today);
  int status = 0;
  ASSERT_EQ(Post(*server, RunBody(PlayerId(5), "Eve", board, r.daily[0].score, r.daily[0].bytes), &status)["accepted"], true);
  ASSERT_EQ(Post(*server, RunBody(PlayerId(6), "Fay", board, r.daily[2].score, r.daily[2].bytes), &status)["accepted"], true);
  const json day = Board(*server, "/v1/boards/" + board + "?around=" + PlayerId(5));
  // Fay flew longer; at equal scores the earlier run (Eve's) comes first and both share the rank.
  const json eve = {{"rank", 1}, {"name", "Eve"}, {"score", r.daily[0].score}, {"me", true}};
  const json fay = {{"rank", 1}, {"name", "Fay"}, {"score", r.daily[2].score}, {"me", false}};
  // The branches below cover only a higher or an equal score for Fay; a lower one would need an
  // order of its own.
  ASSERT_GE(r.daily[2].score, r.daily[0].score);
  if (r.daily[2].score > r.daily[0].score) {
    json second = eve;
    second["rank"] = 2;
    EXPECT_EQ(day["entries"], json::array({fay, second}));
  } else {
    EXPECT_EQ(day["entries"], json::array({eve, fay}));
  }
  EXPECT_TRUE(Board(*server, "/v1/boards/alltime")["entries"].empty());
  EXPECT_TRUE(Board(*server, "/v1/boards/" + DailyBoard(r.today - 1))["entries"].empty());
}

// Killed (SIGKILL) while submissions are under way, again and again: after
// each restart every acknowledged score is on the board, and no run is
// stored without its entry.
TEST_P(ScoreServer, KilledDuringSubmissionsKeepsEveryAcknowledgedScore) {
  const auto& r = Recordings::Get();
  // Kept across rounds, so each restart is also checked against the scores of earlier rounds.
  std::map<int, int32_t> acknowledged;  // player -> score
  std::mt19937 random(29);
  // Each round uses six recordings: round 0 takes 0 to 5 and round 3 takes 18 to 23. More rounds
  // need more recordings.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto server = Serve({"--workers", "4"});
    // Each round its own replays: one already stored would only count as a duplicate.
    // The first is sent alone, so each round has one answered before the kill.
    const int first = round * 6;
    const json warm = Post(*server, RunBody(PlayerId(100 + first), "P" + std::to_string(100 + first), "alltime",
                                            r.ordinary[first].score, r.ordinary[first].bytes));
    ASSERT_EQ(warm.value("accepted", false), true) << warm;
    acknowledged[100 + first] = r.ordinary[first].score;
    std::mutex mutex;
    std::vector<std::thread> senders;
    for (int i = first + 1; i < first + 6; ++i) {
      // `i` is copied because the loop goes on changing it. The rest is held by reference, which
      // is sound because every thread is joined before the round ends.
      senders.emplace_back([&, i] {
        const int player = 100 + i;
        const json a = Post(*server, RunBody(PlayerId(player), "P" + std::to_string(player), "alltime",
                                             r.ordinary[i].score, r.ordinary[i].bytes));
        std::lock_guard lock(mutex);
        // The kill can cut an answer short, and value() on a non-object would throw and end the
        // whole test program from this thread. A missing "duplicate" counts as true, so only a
        // complete acknowledgement is recorded. Unanswered runs are left out: they may or may not
        // have been stored.
        if (a.is_object() && a.value("accepted", false) && !a.value("duplicate", true)) acknowledged[player] = r.ordinary[i].score;
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 200)(random)));
    server->Kill();
    // Must come before `acknowledged` is read below without the lock.
    for (auto& t : senders) t.join();

    auto again = Serve();
    // By the last round up to 24 players can be listed, so the limit leaves room for all of them.
    const json top = Board(*again, "/v1/boards/alltime?limit=100");
    std::map<std::string, int32_t> shown;
    for (const auto& e : top["entries"]) shown[e["name"]] = e["score"];
    for (const auto& [player, score] : acknowledged) {
      const std::string name = "P" + std::to_string(player);
      ASSERT_TRUE(shown.count(name)) << name << " was acknowledged and is gone";
      EXPECT_EQ(shown[name], score);
    }
    // Finds runs whose player has no entry on that board with at least the run's score. The
    // comparison is >= because an entry holds the player's best: a run of 300 beside an entry of
    // 500 is fine. Unacknowledged runs are covered too.
    EXPECT_EQ(QueryOne(db_, "SELECT COUNT(*) FROM runs r WHERE NOT EXISTS (SELECT 1 FROM entries e WHERE "
                            "e.board = r.board AND e.player = r.player AND e.score >= r.score)"),
              "0");
  }
}

// Runs every test above once per database. The parameter becomes part of the test name, so it has
// to be unique and free of characters gtest rejects, such as spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Databases, ScoreServer, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace servertest
