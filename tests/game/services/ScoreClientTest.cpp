/*
 * Checks the client that sends runs to an online score server and reads its boards, using scripted
 * HTTP answers, a clock moved by hand and a temporary folder. Submitted runs wait in a queue that
 * is kept in a file; Pump takes in the answers that have arrived and starts the next send that is
 * due. A test therefore submits, answers a request, pumps again, and then looks at the queue, the
 * file or the next request. Launch replaces the client but keeps the file and the clock, which
 * shows what survives a restart.
 */
#include "game/services/ScoreClient.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/shop/Base64.h"
#include "platform/TempDir.h"
#include "platform/common/OsFileStore.h"
#include "support/ScriptedHttp.h"
#include "support/TestDoubles.h"

namespace game {
namespace {

using nlohmann::json;

class ScoreClientTest : public ::testing::Test {
 protected:
  // The folder, clock and transport are declared before the client, so they outlive the object
  // that holds pointers to them.
  TempDir dir;
  engine::FixedClock clock;
  support::ScriptedHttp http;
  int randomCalls = 0;
  std::unique_ptr<ScoreClient> client;

  void SetUp() override {
    engine::Log::SetEcho(false);
    // The log is shared by the whole process, and some tests count its lines or ask it for errors.
    engine::Log::Clear();
    ASSERT_TRUE(dir.Ok());
    Launch();
  }
  void Launch(std::string server = "http://127.0.0.1:8765") {
    client.reset();
    // Requests still open belong to the client just destroyed. Emptying the script means that what
    // is found in it later was started by the new one.
    http.started.clear();
    http.answers.clear();
    client = std::make_unique<ScoreClient>(ScoreClient::Setup{
        .server = std::move(server),
        .files = &platform::OsFileStore::Shared(),
        .folder = dir.Path().string(),
        .clock = &clock,
        .transport = &http,
        .randomBytes =
            [this](std::span<uint8_t> bytes) {
              ++randomCalls;
              // The bytes run A0, A1 and so on up to AF, which makes the player id predictable,
              // and with it the default name, Pilot A0A1.
              for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(0xA0 + i);
            },
    });
  }
  void Submit(const std::string& board, int32_t score) {
    // The score's low byte ends the replay, so a test can tell whose replay was sent. Scores above
    // 255 would wrap here.
    const std::vector<uint8_t> replay = {'S', 'K', 'Y', uint8_t(score)};
    client->Submit(board, score, replay);
    client->Pump();
  }
  json File() {
    std::ifstream in(dir / ScoreClient::kFile);
    // With exceptions turned off, a file that does not parse gives a discarded value and does not
    // throw.
    return json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
  }
  // Replaces the whole file. The client reads it when it is created, so a Launch has to follow.
  void Write(const std::string& text) { std::ofstream(dir / ScoreClient::kFile) << text; }
  static std::string Accepted(int rank) {
    return json{{"accepted", true}, {"rank", rank}, {"duplicate", false}}.dump();
  }
};

TEST_F(ScoreClientTest, ThePlayerIdIsMadeOnceFromTheRandomSourceAndKept) {
  const std::string id = client->PlayerId();
  EXPECT_EQ(id, "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");
  EXPECT_EQ(client->DisplayName(), "Pilot A0A1");
  EXPECT_FALSE(client->NameChosen());
  EXPECT_EQ(File()["player"], id);
  // Outer spaces go, a run of inner spaces becomes one, and the exclamation marks are dropped.
  ASSERT_TRUE(client->SetDisplayName("  Ada   Lovelace!!  "));
  EXPECT_EQ(client->DisplayName(), "Ada Lovelace");
  Launch();
  EXPECT_EQ(randomCalls, 1) << "a second launch keeps the id";
  EXPECT_EQ(client->PlayerId(), id);
  EXPECT_EQ(client->DisplayName(), "Ada Lovelace");
  EXPECT_TRUE(client->NameChosen());
}

TEST_F(ScoreClientTest, ARunGoesOutAsTheContractSaysAndLeavesTheQueueWhenAccepted) {
  Submit("alltime", 120);
  ASSERT_EQ(http.started.size(), 1u);
  const engine::HttpRequest sent = http.Answer(200, Accepted(3));
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, "http://127.0.0.1:8765/v1/runs");
  const json body = json::parse(sent.body);
  EXPECT_EQ(body["player"], client->PlayerId());
  EXPECT_EQ(body["name"], client->DisplayName());
  EXPECT_EQ(body["board"], "alltime");
  EXPECT_EQ(body["score"], 120);
  const auto replay = Base64::Decode(body["replay"].get<std::string>());
  ASSERT_TRUE(replay);
  EXPECT_EQ(*replay, (std::vector<uint8_t>{'S', 'K', 'Y', 120}));
  EXPECT_EQ(client->Queue().size(), 1u) << "kept until the server has answered";
  // An answer has no effect until Pump takes it in; then the run leaves both the queue and the
  // file.
  client->Pump();
  EXPECT_TRUE(client->Queue().empty());
  EXPECT_EQ(client->LastRank("alltime"), 3);
  EXPECT_EQ(client->LastResult(), "accepted alltime 120 rank 3");
  EXPECT_TRUE(File()["queue"].empty());
  EXPECT_EQ(File()["best"]["alltime"], 120);
}

TEST_F(ScoreClientTest, ARunQueuedOfflineIsSentAtTheNextLaunch) {
  Submit("alltime", 50);
  // Status 0 stands for a request that got no answer at all.
  http.Answer(0, "");
  client->Pump();
  EXPECT_EQ(client->LastResult(), "offline");
  ASSERT_EQ(client->Queue().size(), 1u);
  Launch();  // the app closed offline
  ASSERT_EQ(client->Queue().size(), 1u);
  EXPECT_EQ(client->Queue()[0].score, 50);
  // The clock has not moved since the failure, so this also shows that the wait between tries does
  // not carry over to a new launch.
  client->Pump();
  ASSERT_EQ(http.started.size(), 1u) << "tried again at the start";
  http.Answer(200, Accepted(1));
  client->Pump();
  EXPECT_TRUE(client->Queue().empty());
  Launch();
  EXPECT_TRUE(client->Queue().empty());
  client->Pump();
  EXPECT_TRUE(http.started.empty()) << "an accepted run is never sent twice";
}

TEST_F(ScoreClientTest, TheWaitBetweenTriesDoublesUpToFiveMinutesAndHonoursRetryAfter) {
  Submit("alltime", 10);
  // Each failure doubles the wait, starting from two seconds. After 256000 the next would be
  // 512000, which is cut to the limit of 300000.
  const int64_t expected[] = {2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 300000, 300000};
  for (int64_t wait : expected) {
    ASSERT_EQ(http.started.size(), 1u);
    http.Answer(0, "");
    client->Pump();
    EXPECT_EQ(client->NextAttemptMs() - clock.now, wait);
    // One millisecond short must send nothing, and the next millisecond must send, which pins the
    // wait exactly.
    clock.now += wait - 1;
    client->Pump();
    EXPECT_TRUE(http.started.empty()) << "not before the wait is over";
    clock.now += 1;
    client->Pump();
  }
  // The last argument is the server's Retry-After in seconds: 30 replaces the five minutes that
  // the doubling had reached.
  http.Answer(503, R"({"error": "busy", "message": "try later"})", 30);
  client->Pump();
  EXPECT_EQ(client->NextAttemptMs() - clock.now, 30000);
  EXPECT_EQ(client->Queue().size(), 1u) << "busy is not a refusal";
  // The device clock put back two hours: the wait is not two hours longer.
  clock.now -= 2 * 3600 * 1000;
  client->Pump();
  EXPECT_EQ(http.started.size(), 1u);
  // The log says it cannot reach the server once, not at every try.
  int said = 0;
  for (const engine::LogLine& l : engine::Log::All())
    said += l.text.find("cannot send to") != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST_F(ScoreClientTest, ARunRefusedOnItsMeritsIsDroppedAndTheNextOneGoes) {
  Submit("alltime", 99);
  Submit("daily-2027-01-03", 40);
  http.Answer(422, R"({"error": "score_mismatch", "message": "the replay earns 98"})");
  // One Pump both drops the refused run and starts the next, so a bad run does not hold up those
  // behind it.
  client->Pump();
  EXPECT_EQ(client->LastResult(), "refused score_mismatch");
  ASSERT_EQ(client->Queue().size(), 1u);
  EXPECT_EQ(client->Queue()[0].board, "daily-2027-01-03");
  ASSERT_EQ(http.started.size(), 1u) << "the next run goes at once";
  EXPECT_TRUE(engine::Log::HasErrors());
}

TEST_F(ScoreClientTest, ANameTheServerRefusesFallsBackToTheDefaultAndTheRunStillGoes) {
  ASSERT_TRUE(client->SetDisplayName("Rude Word"));
  Submit("alltime", 70);
  // The fault lies in the name and not in the run, so the run stays queued and goes again in the
  // same Pump. Under the old name it would be refused again.
  http.Answer(400, R"({"error": "bad_name", "message": "pick another name"})");
  client->Pump();
  EXPECT_EQ(client->DisplayName(), "Pilot A0A1");
  EXPECT_FALSE(client->NameChosen()) << "asked again";
  ASSERT_EQ(http.started.size(), 1u);
  EXPECT_EQ(json::parse(http.started.front().request.body)["name"], "Pilot A0A1");
  EXPECT_EQ(client->Queue().size(), 1u);
}

TEST_F(ScoreClientTest, ABetterRunReplacesAWaitingLowerOneButNotTheOneOnItsWay) {
  Submit("alltime", 10);  // on its way
  Submit("alltime", 20);
  Submit("alltime", 30);  // replaces 20
  Submit("daily-2027-01-03", 5);
  // Three are left: the 10 already sent, the 30 that took the place of 20, and the daily run,
  // which is not compared with scores of another board.
  ASSERT_EQ(client->Queue().size(), 3u);
  EXPECT_EQ(client->Queue()[0].score, 10);
  EXPECT_EQ(client->Queue()[1].score, 30);
  EXPECT_EQ(client->Queue()[2].board, "daily-2027-01-03");
  // The best counts from the moment of submission; no answer has arrived yet.
  EXPECT_EQ(client->BestSubmitted("alltime"), 30);
  EXPECT_EQ(client->BestSubmitted("daily-2027-01-04"), 0);
}

TEST_F(ScoreClientTest, SubmissionsTheServerCannotTakeAreNotQueued) {
  // Each call breaks one rule: a path in place of a board, a month without its leading zero, a
  // score of zero, and a replay one byte over the limit.
  const std::vector<uint8_t> replay(16, 1);
  client->Submit("../admin", 10, replay);
  client->Submit("daily-2027-1-03", 10, replay);
  client->Submit("alltime", 0, replay);
  client->Submit("alltime", 10, std::vector<uint8_t>(ScoreClient::kMaxReplayBytes + 1));
  EXPECT_TRUE(client->Queue().empty());
}

TEST_F(ScoreClientTest, TheQueueIsBounded) {
  // Four days more than the queue holds. The last board is day 20, so the limit is 16, and four
  // waiting runs have to make room while the first and the newest stay.
  for (int day = 1; day <= int(ScoreClient::kMaxQueued) + 4; ++day) {
    char board[32];
    std::snprintf(board, sizeof board, "daily-2027-01-%02d", day);
    Submit(board, 10);
  }
  EXPECT_EQ(client->Queue().size(), ScoreClient::kMaxQueued);
  EXPECT_EQ(client->Queue()[0].board, "daily-2027-01-01") << "the one on its way stays";
  EXPECT_EQ(client->Queue().back().board, "daily-2027-01-20");
}

TEST_F(ScoreClientTest, ADamagedOrHostileFileNeverStopsTheClient) {
  const struct {
    const char* text;
    size_t queued;
  } cases[] = {
      {"not json at all", 0},
      {R"({"player": 7, "name": ["x"], "queue": "no"})", 0},
      {R"({"player": "ZZ", "queue": [{"board": "../../etc", "score": 5, "replay": "AA=="},
           {"board": "alltime", "score": 1e30, "replay": "AA=="},
           {"board": "alltime", "score": 12, "replay": "AA==", "attempts": -4}]})", 1},
  };
  for (const auto& c : cases) {
    Write(c.text);
    Launch();
    // An unusable player id is replaced by a new one of 32 hex digits, so the client can still
    // send.
    EXPECT_EQ(client->PlayerId().size(), 32u) << c.text;
    EXPECT_EQ(client->Queue().size(), c.queued) << c.text;
  }
  EXPECT_EQ(client->Queue()[0].attempts, 0);
}

TEST_F(ScoreClientTest, ABoardLoadsInTheBackgroundAndSaysWhenItCannot) {
  EXPECT_EQ(client->Board("alltime").state, engine::OnlineBoardState::Idle);
  client->Fetch("alltime");
  EXPECT_EQ(client->Board("alltime").state, engine::OnlineBoardState::Loading);
  // Fetch starts its request itself, without waiting for a Pump.
  ASSERT_EQ(http.started.size(), 1u);
  EXPECT_EQ(http.started[0].request.url, "http://127.0.0.1:8765/v1/boards/alltime?limit=10");
  const uint32_t before = client->Board("alltime").version;
  http.Answer(200, R"({"board": "alltime", "entries": [
      {"rank": 1, "name": "Ada\u0007<b>", "score": 900, "me": false},
      {"rank": 2, "name": "Me", "score": 800, "me": true}]})");
  client->Pump();
  const engine::OnlineBoard& b = client->Board("alltime");
  EXPECT_EQ(b.state, engine::OnlineBoardState::Ready);
  // The version moves when the board changes, so a reader can compare numbers instead of rows.
  EXPECT_NE(b.version, before);
  ASSERT_EQ(b.top.size(), 2u);
  EXPECT_EQ(b.top[0].name, "Adab") << "what others typed is cleaned before it is shown";
  EXPECT_TRUE(b.top[1].me);
  client->Fetch("daily-2027-01-03");
  http.Answer(500, "oops");
  client->Pump();
  EXPECT_EQ(client->Board("daily-2027-01-03").state, engine::OnlineBoardState::Offline);
  // A failed load does not block the board: it can be fetched again straight away, and an empty
  // list then counts as Ready and not as a failure.
  client->Fetch("daily-2027-01-03");
  http.Answer(200, R"({"board": "daily-2027-01-03", "entries": []})");
  client->Pump();
  EXPECT_EQ(client->Board("daily-2027-01-03").state, engine::OnlineBoardState::Ready);
  EXPECT_TRUE(client->Board("daily-2027-01-03").top.empty());
}

TEST_F(ScoreClientTest, APlayerOutsideTheTopAlsoGetsTheRanksAroundThem) {
  Submit("alltime", 5);
  http.Answer(200, Accepted(40));
  client->Pump();
  client->Fetch("alltime");
  http.Answer(200, R"({"board": "alltime", "entries": [{"rank": 1, "name": "Ada", "score": 900}]})");
  client->Pump();
  // The player has a rank on this board but no row in the top is theirs, so the same Pump asks for
  // the ranks around their id.
  ASSERT_EQ(http.started.size(), 1u);
  EXPECT_EQ(http.started[0].request.url,
            "http://127.0.0.1:8765/v1/boards/alltime?around=" + client->PlayerId());
  http.Answer(200, R"({"board": "alltime", "entries": [{"rank": 40, "name": "Pilot A0A1", "score": 5, "me": true}]})");
  client->Pump();
  ASSERT_EQ(client->Board("alltime").around.size(), 1u);
  EXPECT_EQ(client->Board("alltime").around[0].rank, 40);
  // The server's row had no "me" field, which reads as false.
  EXPECT_FALSE(client->Board("alltime").top[0].me);
  // Inside the top, the player's row there is marked as theirs.
  client->Fetch("alltime");
  http.Answer(200, R"({"entries": [{"rank": 1, "name": "Pilot A0A1", "score": 5}]})");
  client->Pump();
  // The mark comes with this second answer, and the row already in the top takes it over.
  http.Answer(200, R"({"entries": [{"rank": 1, "name": "Pilot A0A1", "score": 5, "me": true}]})");
  client->Pump();
  EXPECT_TRUE(client->Board("alltime").top[0].me);
}

TEST_F(ScoreClientTest, AnotherServerTakesTheQueueAndAnswersForTheOldOneAreIgnored) {
  Submit("alltime", 5);
  // Two requests are now open at the first server, a run and a board, and both are answered after
  // the change.
  client->Fetch("alltime");
  client->SetServer("https://scores.skyfold.example/");
  // The trailing slash is removed, so adding a path that begins with one does not double it.
  EXPECT_EQ(client->Server(), "https://scores.skyfold.example");
  http.Answer(200, Accepted(1));  // the old server's answer
  http.Answer(200, R"({"entries": []})");
  // Had the old answer counted, the run would have left the queue without the new server ever
  // getting it. Instead this Pump sends it there.
  client->Pump();
  EXPECT_EQ(client->Queue().size(), 1u) << "the new server has not seen it";
  ASSERT_EQ(http.started.size(), 1u);
  EXPECT_EQ(http.started[0].request.url, "https://scores.skyfold.example/v1/runs");
  client->SetServer("javascript:alert(1)");
  EXPECT_EQ(client->Server(), "") << "anything but http or https turns the boards off";
  EXPECT_EQ(client->Board("alltime").state, engine::OnlineBoardState::Off);
}

// Names keep letters, single inner spaces, and the dot, dash and underscore. Other characters are
// dropped and not replaced, so Zoë becomes Zo, and the result is cut to 16 characters, which ends
// the alphabet at p.
TEST(ScoreClientNames, WhatTheBoardsTake) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"Ada", "Ada"},
      {"  two   words  ", "two words"},
      {"a_b-c.d", "a_b-c.d"},
      {"<script>", "script"},
      {"Zoë", "Zo"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
      {"\n\t", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ScoreClient::CleanName(c.typed), c.shown) << c.typed;
  EXPECT_TRUE(ScoreClient::ValidBoard("alltime"));
  EXPECT_TRUE(ScoreClient::ValidBoard("daily-2027-01-03"));
  // A board's name becomes part of the request path, so it must be exactly "alltime" or "daily-"
  // with a date padded by zeros; slashes and dots would change the path.
  for (const char* bad : {"", "Alltime", "daily-2027-01-3", "daily-2027/01/03", "daily-../../x1"})
    EXPECT_FALSE(ScoreClient::ValidBoard(bad)) << bad;
}

}  // namespace
}  // namespace game
