/*
 * Drives the whole scene through console commands, with the scoreboard client talking to a
 * scripted transport instead of a network. Launch wires the client, world and console and builds
 * the scene, either directly or through a SessionHost; Run then executes one command and returns
 * its JSON answer. Requests the client makes wait in http.started until the test answers them, so
 * each test decides when a reply arrives and what it says. Clock, random bytes and seed are fixed,
 * which makes the default name, the day's board and the flights repeatable.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/GameServicesTap.h"
#include "engine/Log.h"
#include "engine/MemoryGameServices.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/TextPrompt.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/player/FlightCommands.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/SessionHost.h"
#include "game/scene/Scene.h"
#include "game/services/GameServiceIds.h"
#include "game/services/OnlineCommands.h"
#include "game/services/ScoreClient.h"
#include "game/shop/Base64.h"
#include "platform/TempDir.h"
#include "platform/common/OsFileStore.h"
#include "support/ScriptedHttp.h"
#include "support/TestDoubles.h"

namespace game {
namespace {

using nlohmann::json;

// The player's typing, as the window's prompt would hand it over.
class TypedPrompt final : public engine::TextPrompt {
 public:
  std::string next = "Ada";
  int asked = 0;
  // Answers at once: the question is only counted and marked done, and the typed name is handed
  // over at the next Poll.
  void Ask(std::string_view, std::string_view, size_t) override { ++asked, done_ = true; }
  bool Asking() const override { return false; }
  const std::string& Typed() const override { return next; }
  // Gives each answer once. Clearing the flag first means a second Poll without a new Ask returns
  // false and leaves the caller's variables alone.
  bool Poll(std::string& answer, bool& answered) override {
    if (!done_) return false;
    done_ = false;
    answer = next;
    answered = true;
    return true;
  }
  void Cancel() override { done_ = false; }

 private:
  bool done_ = false;
};

// The whole scene with the shared boards' client over a scripted transport,
// driven through the console as a script would.
class OnlineSceneTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the folder, store, clock and transport outlive the
  // client, world and host that hold pointers to them.
  TempDir dir;
  engine::MemorySettingsStore store;
  engine::FixedClock clock;
  engine::MemoryGameServices services{&clock};
  engine::GameServicesTap tap{&services};
  support::ScriptedHttp http;
  TypedPrompt prompt;
  std::unique_ptr<ScoreClient> client;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Console> console;
  std::optional<Config> config;
  std::unique_ptr<SessionHost> host;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    // In milliseconds since 1970. The day it falls on gives the board name daily-2027-01-03 that
    // the tests expect.
    clock.now = 1798934400000;  // 2027-01-03 00:00 UTC
  }
  // Users go before what they use: the host refers to the world and the config, and the console to
  // the world. The service ids are static and would carry over into the next test if they were not
  // reset.
  void TearDown() override {
    host.reset();
    console.reset();
    world.reset();
    GameServiceIds::Reset();
  }
  // An empty server leaves the shared boards out. With sessions set, a SessionHost builds the
  // scene and can change it for another kind of session later; otherwise the scene is built once
  // and stays.
  void Launch(const std::string& server, bool sessions = false) {
    // The client must exist before the world's services and the console commands take its address.
    // Its random bytes are all 0x3f, which is where the default name "Pilot 3F3F" comes from.
    client = std::make_unique<ScoreClient>(ScoreClient::Setup{
        .server = server,
        .files = &platform::OsFileStore::Shared(),
        .folder = dir.Path().string(),
        .clock = &clock,
        .transport = &http,
        .randomBytes = [](std::span<uint8_t> b) { std::fill(b.begin(), b.end(), uint8_t(0x3f)); },
    });
    world = std::make_unique<engine::World>();
    world->services.settings = &store;
    world->services.clock = &clock;
    world->services.gameServices = &tap;
    world->services.online = client.get();
    world->services.prompt = &prompt;
    world->services.files = &platform::OsFileStore::Shared();
    world->services.dataFolder = dir.Path().string();
    console = std::make_unique<engine::Console>(*world, 60);
    ASSERT_TRUE(RegisterOnlineCommands(*console, *client));
    ASSERT_TRUE(RegisterFlightCommands(*console));
    std::string error;
    config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    engine::Random::Seed(21);  // a flight that scores
    if (sessions) {
      host = std::make_unique<SessionHost>(*world, *config);
      host->BuildFirst();
      // The host does its work after each console frame, so a requested session takes hold only
      // once frames have been run.
      console->SetAfterFrame([this] { host->Update(); });
    } else {
      BuildScene(*world, *config);
    }
    Run("frames 1");
  }
  // Fails the test if the command reports an error. Only the first line of output is parsed, and a
  // command that prints nothing gives a null JSON value.
  json Run(const std::string& line) {
    std::ostringstream out;
    const std::string error = console->Execute(line, out);
    EXPECT_EQ(error, "") << line;
    const std::string text = out.str();
    return text.empty() ? json() : json::parse(text.substr(0, text.find('\n')));
  }
  std::string Text(const std::string& name) { return Run("text " + name)["text"][name]; }
  bool Active(const std::string& name) { return Run("active " + name)["active"][name]; }
  // The autopilot scores; left alone, the plane then falls to its death.
  void FlyAndDie(int seconds = 15) {
    Run("autopilot on");
    Run("wait " + std::to_string(seconds));
    Run("autopilot off");
    Run("wait 10");
    ASSERT_TRUE(Run("get GameManager.Dead")["GameManager.Dead"].get<bool>());
  }
  // Two frames let the screen open and fill in its texts before they are read.
  void OpenBoard() {
    Run("tap LeaderboardButton");
    Run("frames 2");
  }
};

TEST_F(OnlineSceneTest, WithNoServerTheScreenIsTheDevicesOwnAsBefore) {
  Launch("");
  OpenBoard();
  EXPECT_TRUE(Active("LeaderboardPanel"));
  EXPECT_TRUE(Active("LeaderboardSubtitleText"));
  EXPECT_FALSE(Active("LeaderboardTabs"));
  EXPECT_FALSE(Active("NamePanel"));
  EXPECT_EQ(Text("NoScoresText"), "No scores yet: fly a run!");
  EXPECT_TRUE(http.started.empty()) << "nothing is sent anywhere";
}

TEST_F(OnlineSceneTest, TheNameIsAskedOnceAndTheTypedOneIsKept) {
  Launch("http://127.0.0.1:8765");
  OpenBoard();
  ASSERT_TRUE(Active("NamePanel"));
  // No name has been chosen yet, so the panel offers the one made from the fixed random bytes.
  EXPECT_EQ(Text("NameText"), "Pilot 3F3F");
  Run("tap ChangeNameButton");
  // The prompt is answered within Ask, but the name reaches the label only when the screen polls
  // for it, hence the frames in between.
  Run("frames 2");
  EXPECT_EQ(prompt.asked, 1);
  EXPECT_EQ(Text("NameText"), "Ada");
  Run("tap NameOkButton");
  Run("frames 1");
  EXPECT_FALSE(Active("NamePanel"));
  EXPECT_EQ(client->DisplayName(), "Ada");
  Run("tap CloseButton");
  Run("frames 1");
  // The panel was confirmed with OK before, so opening the board a second time must go straight to
  // the scores.
  OpenBoard();
  EXPECT_FALSE(Active("NamePanel")) << "asked once";
}

TEST_F(OnlineSceneTest, TheSharedTabsSayWhatIsGoingOnAndShowTheBoard) {
  Launch("http://127.0.0.1:8765");
  OpenBoard();
  Run("tap NameOkButton");
  Run("frames 1");
  EXPECT_TRUE(Active("LeaderboardTabs"));
  EXPECT_FALSE(Active("LeaderboardSubtitleText"));
  EXPECT_TRUE(http.started.empty()) << "this device's tab asks nobody";
  Run("tap EveryoneButton");
  Run("frames 1");
  // The reply has not been given yet, so the tab has to show that it is waiting.
  EXPECT_EQ(Text("BoardStatusText"), "Loading the scoreboard...");
  ASSERT_EQ(http.started.size(), 1u);
  EXPECT_EQ(http.started[0].request.url, "http://127.0.0.1:8765/v1/boards/alltime?limit=10");
  http.Answer(200, R"({"board": "alltime", "entries": [
      {"rank": 1, "name": "Ada", "score": 900, "me": false},
      {"rank": 2, "name": "Pilot 3F3F", "score": 450, "me": true}]})");
  Run("frames 2");
  EXPECT_FALSE(Active("BoardStatusText"));
  EXPECT_EQ(Text("LeaderboardRank0"), "1");
  EXPECT_EQ(Text("LeaderboardScore0"), "900");
  // On the shared tabs the date column carries the player's name instead.
  EXPECT_EQ(Text("LeaderboardDate0"), "Ada");
  EXPECT_EQ(Text("LeaderboardDate1"), "Pilot 3F3F");
  // Two entries fill rows 0 and 1, so the third row stays hidden.
  EXPECT_FALSE(Active("LeaderboardRow2"));

  Run("tap TodaysTowerButton");
  Run("frames 1");
  // An answered request leaves the list, so a size of 1 is the new request alone and not the
  // earlier one counted again.
  ASSERT_EQ(http.started.size(), 1u);
  EXPECT_EQ(http.started[0].request.url, "http://127.0.0.1:8765/v1/boards/daily-2027-01-03?limit=10");
  // Status 0 stands for no reply at all. The rows that the other board filled must go too, or its
  // scores would seem to belong to today's tower.
  http.Answer(0, "");
  Run("frames 2");
  EXPECT_EQ(Text("BoardStatusText"), "Can't reach the scoreboard");
  EXPECT_FALSE(Active("LeaderboardRow0"));
  EXPECT_TRUE(Active("LeaderboardDailyText"));

  // Reopening asks again; an empty day says so.
  Run("tap CloseButton");
  Run("frames 1");
  OpenBoard();
  // The screen comes back on the tab it was closed on and asks afresh, though the last attempt
  // failed.
  ASSERT_EQ(http.started.size(), 1u);
  http.Answer(200, R"({"board": "daily-2027-01-03", "entries": []})");
  Run("frames 2");
  EXPECT_EQ(Text("BoardStatusText"), "Nobody has flown today's tower yet");

  Run("tap ThisDeviceButton");
  Run("frames 1");
  EXPECT_EQ(Text("NoScoresText"), "No scores yet: fly a run!");
  EXPECT_FALSE(Active("BoardStatusText"));
}

TEST_F(OnlineSceneTest, ADeathOfARecordedRunSendsItsReplayClaimingItsOwnScore) {
  Launch("http://127.0.0.1:8765");
  Run("autopilot on");
  // A real run is started by the tap; the replay sent at its death is the recording of this
  // flight.
  Run("tap PlayButton");
  // The autopilot scores; left alone, the plane falls to its death.
  Run("wait 15");
  Run("autopilot off");
  Run("wait 10");
  ASSERT_TRUE(Run("get GameManager.Dead")["GameManager.Dead"].get<bool>());
  ASSERT_EQ(http.started.size(), 1u);
  const json body = json::parse(http.started[0].request.body);
  EXPECT_EQ(body["board"], "alltime");
  // The replay travels as Base64 text inside the JSON, so it is decoded twice: to bytes, then to a
  // replay whose own final score can be compared with the claimed one.
  const auto bytes = Base64::Decode(body["replay"].get<std::string>());
  ASSERT_TRUE(bytes);
  std::string why;
  const auto replay = ReplayFile::Decode(*bytes, why);
  ASSERT_TRUE(replay) << why;
  EXPECT_EQ(replay->finalScore, body["score"].get<int>()) << "the claim is what the replay ends with";
  EXPECT_GT(replay->finalScore, 0);
  // A day of -1 marks a run that was not flown on a daily tower, in keeping with the all-time
  // board above.
  EXPECT_EQ(replay->dailyDay, -1);
  EXPECT_EQ(Run("get OnlineScores.Submitted")["OnlineScores.Submitted"], 1);
}

// Where the sessions meet: a playback of the kept best run dies where the
// run died, and must not send it again; a daily tower's death goes to the
// day's board, not the all-time one.
TEST_F(OnlineSceneTest, APlaybackSendsNothingAndADailyTowerGoesToItsDay) {
  Launch("http://127.0.0.1:8765", true);
  Run("tap PlayButton");
  FlyAndDie();
  ASSERT_EQ(http.started.size(), 1u);
  // An accepted score leaves the client's queue. It has to be empty before the playback, or a
  // resend of this run could be taken for one the playback sent.
  http.Answer(200, R"({"accepted": true, "rank": 1})");
  Run("frames 2");
  ASSERT_TRUE(client->Queue().empty());

  SessionHost::Request(SessionKind::Watch);
  Run("frames 2");
  ASSERT_EQ(host->Current(), SessionKind::Watch);
  // Runs a second at a time, for at most 100 s, and stops as soon as the host has left the
  // playback, so the length of the recorded run need not be known.
  for (int i = 0; i < 100 && host->Current() == SessionKind::Watch; ++i) Run("frames 60");
  EXPECT_EQ(host->Current(), SessionKind::Ordinary) << "the playback ended";
  EXPECT_TRUE(http.started.empty()) << "a playback is not a run of the player's";

  SessionHost::Request(SessionKind::Daily);
  Run("frames 3");
  ASSERT_EQ(host->Current(), SessionKind::Daily);
  // Flown for 30 s instead of the usual 15, and without a tap on PlayButton, which the daily
  // session does not need. The score must be above 0 for the check below.
  FlyAndDie(30);
  ASSERT_EQ(http.started.size(), 1u);
  const json body = json::parse(http.started[0].request.body);
  EXPECT_EQ(body["board"], "daily-2027-01-03");
  EXPECT_GT(body["score"].get<int>(), 0);
}

}  // namespace
}  // namespace game
