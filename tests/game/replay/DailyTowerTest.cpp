// The daily tower: the day from a UTC time, the day's seed, the rules a day
// is flown by, and a daily session in the whole scene through the session
// host: the day's best kept beside the ordinary best, the crystals credited,
// the player's own stage untouched, and the way back to the player's session.

#include "game/replay/DailyTower.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/replay/OverlayFileStore.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/SessionHost.h"
#include "game/scene/Scene.h"
#include "game/shop/SaveKeys.h"
#include "support/TestDoubles.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;
// 24 * 60 * 60 * 1000 milliseconds, a UTC day without leap seconds.
constexpr int64_t kDayMs = 86'400'000;

TEST(DailyDayTest, DaysTurnAtMidnightUtc) {
  struct Case {
    int64_t utcMs;
    int32_t day;
    const char* date;
  };
  // A day number is the count of whole days in the time: 1767225600000 / 86400000 is exactly
  // 20454, while 1798761599999 is one millisecond short of 20819 days and so still gives 20818.
  // The pairs on either side of a midnight catch a day that turns early or late.
  const Case cases[] = {
      {0, 0, "1970-01-01"},
      {kDayMs - 1, 0, "1970-01-01"},
      {kDayMs, 1, "1970-01-02"},
      {1767225600000, 20454, "2026-01-01"},      // 00:00 UTC
      {1798761599999, 20818, "2026-12-31"},      // the last millisecond of the year
      {1709164800000, 19782, "2024-02-29"},      // a leap day
      {-5, 0, "1970-01-01"},                     // a clock before 1970 flies the first day
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DailyDay(c.utcMs), c.day) << c.date;
    // The date is made from the day just computed, not from c.day, so the two functions are
    // checked as the chain they form.
    EXPECT_EQ(DailyDate(DailyDay(c.utcMs)), c.date) << c.utcMs;
  }
}

TEST(DailyDayTest, TheCardNamesTheWeekdayTheDayAndTheMonth) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "Thursday 1 January"},       // 1970-01-01
      {20455, "Friday 2 January"},     // 2026-01-02
      {19782, "Thursday 29 February"}, // a leap day
      {20821, "Sunday 3 January"},     // 2027-01-03
      {20818, "Thursday 31 December"}, // 2026-12-31
  };
  for (const auto& [day, name] : cases) EXPECT_EQ(DailyDayName(day), name) << DailyDate(day);
}

TEST(DailyDayTest, EveryDayHasItsOwnSeed) {
  std::set<uint64_t> seeds;
  // The set drops duplicates, so it reaches 1000 entries only if no two of these thousand days in
  // a row share a seed.
  for (int32_t day = 20000; day < 21000; ++day) seeds.insert(DailySeed(day));
  EXPECT_EQ(seeds.size(), 1000u);
  // The same day must give the same seed again, or two starts on one day would meet different
  // towers.
  EXPECT_EQ(DailySeed(20454), DailySeed(20454));
}

TEST(DailyDayTest, ADayIsFlownByTheRulesOfAFirstFlight) {
  engine::MemorySettingsStore home;
  // Each value here differs from what the checks below expect of a first flight, so one that
  // leaked through from the player's store would show.
  home.SetInt("Stage", 31);
  home.SetInt("ObstacleRestraint", 0);
  home.SetInt("RandomTierCounter", 4);
  home.SetInt("LastPlaneSelected", 5);
  home.SetFloat("maxValue", 900);
  home.SetInt("Crystals", 250);
  home.SetInt("AudioStatus", 0);
  const auto s = DailySettings(home);
  EXPECT_EQ(std::get<int32_t>(s.at("Stage")), 0);
  EXPECT_EQ(std::get<int32_t>(s.at("ObstacleRestraint")), 13);
  EXPECT_EQ(std::get<int32_t>(s.at("RandomTierCounter")), 0);
  EXPECT_EQ(std::get<int32_t>(s.at("LastPlaneSelected")), 0);
  // The key has to be absent, not just zero: a stored 900 would otherwise go with the player into
  // the day's run.
  EXPECT_FALSE(s.count("maxValue"));
  // What is the player's own and changes no run stays.
  EXPECT_EQ(std::get<int32_t>(s.at("Crystals")), 250);
  EXPECT_EQ(std::get<int32_t>(s.at("AudioStatus")), 0);
}

// Runs the whole scene through a SessionHost, with settings in memory and a clock that stands
// still. The members the world points to are declared before it, so they outlive it; TearDown
// handles the one order that declaration cannot give, since the host is declared last and would go
// first.
class DailySessionTest : public ::testing::Test {
 protected:
  engine::MemorySettingsStore home;
  engine::RecordingAudioDevice audio;
  engine::FixedClock clock;
  std::optional<Config> config;
  engine::World world;
  std::unique_ptr<SessionHost> host;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    std::string error;
    config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    engine::Random::Seed(3);
    // Five hours are 18000000 ms, well inside the day, so DailyDay still gives 20454, the number
    // the tests below look for.
    clock.now = 1767225600000 + 5 * 3600 * 1000;  // 2026-01-01 05:00
    // Neither value is zero, so a daily run that wrote its own stage home, or credited no
    // crystals, would be noticed.
    home.SetInt("Stage", 12);
    home.SetInt("Crystals", 40);
    // The world holds plain pointers to these members and does not own them. They are set before
    // the host is made, because the host takes the world's services as the player's own.
    world.services.settings = &home;
    world.services.audio = &audio;
    world.services.clock = &clock;
    host = std::make_unique<SessionHost>(world, *config);
    host->BuildFirst();
  }
  void TearDown() override {
    world.Reset();  // before the host's guest services go
    host.reset();
  }
  // The host is updated after each tick, outside the world's own work, so a session asked for
  // during a tick or before it is in place once that frame is over.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.Tick(kFrame);
      host->Update();
    }
  }
};

TEST_F(DailySessionTest, ADailyRunKeepsItsBestBesideTheOrdinaryOneAndLeavesTheStage) {
  Frames(2);
  ASSERT_EQ(GameManager::ManagerInstance->Stage, 12);
  SessionHost::Request(SessionKind::Daily);
  Frames(1);
  ASSERT_EQ(host->Current(), SessionKind::Daily);
  Frames(3);
  // The manager is fetched after the switch, so what is checked belongs to the daily session and
  // not to the one it replaced.
  GameManager* gm = GameManager::ManagerInstance;
  ASSERT_TRUE(gm);
  EXPECT_TRUE(gm->StartGame) << "the day's run starts by itself";
  EXPECT_EQ(gm->Stage, 0);
  ASSERT_TRUE(DailyTower::instance && DailyTower::instance->Daily());
  EXPECT_EQ(DailyTower::instance->Day, 20454);
  // The plane sinks out of view: the run ends with what it scored.
  gm->Score = 7;
  // Added to the count and not set, so the 40 crystals stored in SetUp become 43 at home whatever
  // the session started with.
  gm->TotalCrystalsCollected += 3;
  // At most ten seconds of frames: a run that never ends fails at the next assertion instead of
  // hanging the test.
  for (int i = 0; i < 60 * 10 && !gm->Dead; ++i) Frames(1);
  ASSERT_TRUE(gm->Dead);
  // One more frame after the death, before anything kept at home is read.
  Frames(1);
  EXPECT_EQ(home.GetInt(DailyTower::kDailyBest), 7);
  EXPECT_EQ(home.GetInt(DailyTower::kDailyBestDay), 20454);
  EXPECT_EQ(home.GetInt("Crystals"), 43) << "the crystals picked up are the player's";
  EXPECT_EQ(home.GetInt("Stage"), 12) << "the player's own stage is untouched";
  // Asks for the key and not its value, so even a zero written there would fail.
  EXPECT_FALSE(home.HasKey("BestDistance")) << "the ordinary best is not the day's";
  const engine::GameObject* text = world.Find("DailyBestText");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetComponent<engine::Text>()->GetText(), "Daily best 7");
  // The stored best counts only together with its stored day: asked for 20454 it is 7, asked for
  // 20455 the same store gives 0.
  EXPECT_EQ(DailyTower::BestOf(home, 20454), 7);
  EXPECT_EQ(DailyTower::BestOf(home, 20455), 0) << "a new day starts from nothing";
}

// Quitting during the day's run: the front end lets the host go before the
// world, and the guest session's objects must not outlive its services.
TEST_F(DailySessionTest, AHostLetGoDuringADailyTakesTheGuestSessionWithIt) {
  Frames(2);
  SessionHost::Request(SessionKind::Daily);
  Frames(3);
  ASSERT_EQ(host->Current(), SessionKind::Daily);
  host.reset();
  EXPECT_TRUE(world.Objects().empty()) << "the daily's objects still point at its services";
}

// The day's run opens with its card over the start, naming the day; the card
// takes no touch (the plane flies from the first frame) and goes after its time.
// An ordinary session never shows it.
TEST_F(DailySessionTest, TheDailyOpensWithItsCardThatGoesAfterItsTime) {
  Frames(2);
  ASSERT_EQ(world.Find("DailyCard"), nullptr) << "not in the player's own session";
  SessionHost::Request(SessionKind::Daily);
  Frames(2);
  const engine::GameObject* card = world.Find("DailyCard");
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->GetComponent<engine::Image>()->raycastTarget);
  EXPECT_EQ(world.Find("DailyCardDayText")->GetComponent<engine::Text>()->GetText(),
            "Thursday 1 January");
  ASSERT_TRUE(DailyTower::instance && DailyTower::instance->DailyNoteText);
  EXPECT_TRUE(DailyTower::instance->DailyNoteText->ActiveSelf())
      << "the game-over card's note is up for the day";
  Frames(int(DailyTower::kCardTime * 60) - 10);
  EXPECT_NE(world.Find("DailyCard"), nullptr);
  Frames(12);
  EXPECT_EQ(world.Find("DailyCard"), nullptr);
}

TEST_F(DailySessionTest, TheDaysFirstRunIsKeptEvenWithoutAPoint) {
  Frames(2);
  SessionHost::Request(SessionKind::Daily);
  Frames(4);
  GameManager* gm = GameManager::ManagerInstance;
  ASSERT_TRUE(gm && gm->StartGame);
  for (int i = 0; i < 60 * 10 && !gm->Dead; ++i) Frames(1);
  ASSERT_TRUE(gm->Dead);
  // The case depends on a run without a point; should the untouched plane ever score, the test
  // stops here instead of checking something else.
  ASSERT_EQ(gm->Score, 0);
  Frames(1);
  // The fallback of -1 tells a stored value from a key never written, which matters for the best
  // below, where the expected value is 0 itself.
  EXPECT_EQ(home.GetInt(DailyTower::kDailyBestDay, -1), 20454) << "the day shows as flown";
  EXPECT_EQ(home.GetInt(DailyTower::kDailyBest, -1), 0);
}

TEST_F(DailySessionTest, BackInTheMenuTheDailyTowerGivesWayToThePlayersOwn) {
  Frames(2);
  SessionHost::Request(SessionKind::Daily);
  Frames(4);
  GameManager* gm = GameManager::ManagerInstance;
  ASSERT_TRUE(gm && gm->StartGame);
  gm->GameStop();
  // A second and a half, enough for the stopped run to lead back to the ordinary session. The
  // manager held in gm belongs to the daily session and is not used after this.
  Frames(90);
  EXPECT_EQ(host->Current(), SessionKind::Ordinary);
  Frames(2);
  ASSERT_TRUE(GameManager::ManagerInstance);
  EXPECT_EQ(GameManager::ManagerInstance->Stage, 12);
  EXPECT_TRUE(world.Find("DailyButton")) << "the menu offers the day again";
}

TEST_F(DailySessionTest, WatchingTheBestRunPlaysItAndReturnsToTheMenu) {
  OverlayFileStore files(nullptr);  // in memory
  world.services.files = &files;
  world.services.dataFolder = "data";
  host = std::make_unique<SessionHost>(world, *config);  // the home services now have files
  SessionHost::Request(SessionKind::Ordinary);
  Frames(3);
  engine::GameObject* play = world.Find("PlayButton");
  ASSERT_TRUE(play);
  world.GetInput().QueueTap(play->Id());
  Frames(1);
  GameManager* gm = GameManager::ManagerInstance;
  ASSERT_TRUE(gm->StartGame);
  // Flown by touches only (nothing set behind the game's back, or the playback
  // could not match): a climb, then the plane sinks out of view.
  world.GetInput().QueueTouchPress();
  Frames(20);
  world.GetInput().QueueTouchRelease();
  for (int i = 0; i < 60 * 10 && !gm->Dead; ++i) Frames(1);
  ASSERT_TRUE(gm->Dead);
  const int score = gm->Score;
  Frames(1);
  ASSERT_TRUE(files.Read("data/best-run.replay", ReplayFile::kMaxBytes)) << "the run was kept";
  ASSERT_TRUE(ReplayRecorder::instance);
  EXPECT_EQ(ReplayRecorder::instance->BestRunScore, score);
  ASSERT_TRUE(ReplayRecorder::instance->WatchButton);
  EXPECT_TRUE(ReplayRecorder::instance->WatchButton->interactable);

  world.GetInput().QueueTap(world.Find("WatchBestRunButton")->Id());
  Frames(1);
  ASSERT_EQ(host->Current(), SessionKind::Watch);
  Frames(2);
  EXPECT_TRUE(world.Find("ReplayCover")) << "the player's fingers are kept off the playback";
  ASSERT_TRUE(world.Find("ReplayMessage"));
  EXPECT_EQ(world.Find("ReplayMessage")->GetComponent<engine::Text>()->GetText(), "Replay of the best run");
  EXPECT_EQ(home.GetInt("Crystals"), 40);
  int frames = 0;
  while (host->Current() == SessionKind::Watch && frames < 60 * 30) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(host->Current(), SessionKind::Ordinary) << "back to the menu after the playback";
  for (const engine::LogLine& line : engine::Log::Take())
    EXPECT_FALSE(line.error) << "the playback matched its recording: " << line.text;

  // The player's back key ends a playback at once, whatever it holds.
  SessionHost::Request(SessionKind::Watch);  // as the console's `replay watch` does
  Frames(3);
  ASSERT_EQ(host->Current(), SessionKind::Watch);
  world.GetInput().QueueBack();
  Frames(2);
  EXPECT_EQ(host->Current(), SessionKind::Ordinary) << "the back key ended the playback";
  EXPECT_TRUE(world.Find("PlayButton"));
}

}  // namespace
}  // namespace game
