/*
 * Drives the built scene through console commands and checks what reaches the player's screens and
 * the game services client. Each command goes through Run, which returns the reply as JSON; Text
 * and Active read single answers out of it. The game reports to a tap around an in-memory client,
 * and the "services" command shows what passed through. Launch replaces the world but keeps the
 * store, clock and client, so calling it again acts as the next start of the game. Input is
 * followed by at least one frame before its effect is checked.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Console.h"
#include "engine/GameServicesTap.h"
#include "engine/Log.h"
#include "engine/MemoryGameServices.h"
#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/Scene.h"
#include "game/services/AchievementsScreen.h"
#include "game/services/GameServiceIds.h"
#include "game/services/LeaderboardScreen.h"
#include "game/services/PlayServices.h"
#include "game/services/Rate.h"
#include "game/services/ServicesCommands.h"
#include "game/shop/MarketplaceReminder.h"
#include "game/shop/SaveKeys.h"
#include "game/core/Seams.h"
#include "support/TestDoubles.h"

namespace game {
namespace {

// The whole scene over in-memory services, driven through the console like a script.
class ServicesSceneTest : public ::testing::Test {
 protected:
  // The store, clock, client and tap outlive every world made by Launch, which is what lets launch
  // counts and scores carry over from one launch to the next.
  engine::MemorySettingsStore store;
  // Time stands at 2026-01-01 00:00 until a test moves it, so the dates on the screens can be
  // compared as exact text. It counts in milliseconds.
  engine::FixedClock clock;
  engine::MemoryGameServices client{&clock};
  // Stands between the game and the client. The world is given the tap and not the client, as
  // otherwise the "services" command would have nothing to list.
  engine::GameServicesTap tap{&client};
  std::unique_ptr<engine::World> world;
  // Refers to the world, so it must go before the world does; TearDown and Launch both reset the
  // two in that order.
  std::unique_ptr<engine::Console> console;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    Launch();
  }
  void TearDown() override {
    console.reset();
    world.reset();
    // The identifiers are static and are filled in when the scene is built, so without the reset
    // they would carry over into the next test.
    GameServiceIds::Reset();
  }
  // Starts the game afresh over whatever the store holds. Tests that need a certain history write
  // it to the store first and then call this.
  void Launch() {
    console.reset();
    world.reset();
    world = std::make_unique<engine::World>();
    world->services.settings = &store;
    world->services.clock = &clock;
    world->services.gameServices = &tap;
    console = std::make_unique<engine::Console>(*world, 60);
    ASSERT_TRUE(RegisterServicesCommands(*console, tap));
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    BuildScene(*world, *config);
    // One frame lets the components start, so that the tests find the scene as a player would
    // after launch.
    Run("frames 1");
  }
  // Runs one console line and fails the test if the console reports an error. Only the first line
  // of the output is parsed: when there is no line end, find gives npos and substr takes the whole
  // text. A command that prints nothing gives a null Json.
  engine::Json Run(const std::string& line) {
    std::ostringstream out;
    const std::string error = console->Execute(line, out);
    EXPECT_EQ(error, "") << line;
    const std::string text = out.str();
    return text.empty() ? engine::Json() : engine::Json::parse(text.substr(0, text.find('\n')));
  }
  std::string Text(const std::string& name) { return Run("text " + name)["text"][name]; }
  bool Active(const std::string& name) { return Run("active " + name)["active"][name]; }
};

TEST_F(ServicesSceneTest, TheConstantsTakeTheConfiguredIdentifiersAndThePlayerIsSignedIn) {
  EXPECT_EQ(GameServiceIds::achievement_critique, "skyfold.achievement.critique");
  EXPECT_EQ(GameServiceIds::leaderboard_score_leaderboard, "skyfold.leaderboard.score_leaderboard");
  // No call has been made yet, so the signed-in state can only come from the launch itself.
  EXPECT_EQ(Run("services"), engine::Json::parse(R"({"services": {"signedIn": true, "reported": [],
                                                      "unlocked": [], "best": 0}})"));
}

// The report list and the state differ on purpose: both unlocks and both scores are reported, yet
// the achievement is unlocked once and the best of 480 and 120 stays 480.
TEST_F(ServicesSceneTest, ServicesListsEachReportOnceByTheConstantsName) {
  Run("call PlayServices.UnlockAchievement skyfold.achievement.collector_initiate");
  Run("call PlayServices.UnlockAchievement skyfold.achievement.collector_initiate");
  Run("call PlayServices.AddScoreToLeaderboard skyfold.leaderboard.score_leaderboard 480");
  Run("call PlayServices.AddScoreToLeaderboard skyfold.leaderboard.score_leaderboard 120");
  EXPECT_EQ(Run("services"), engine::Json::parse(R"({"services": {"signedIn": true, "reported": [
      ["achievement", "achievement_collector_initiate", 100],
      ["achievement", "achievement_collector_initiate", 100],
      ["score", "leaderboard_score_leaderboard", 480],
      ["score", "leaderboard_score_leaderboard", 120]],
      "unlocked": ["achievement_collector_initiate"], "best": 480}})"));
  // Asking for the list empties it, so a second question right after the first finds no reports. A
  // test that needs the reports must read them from a single reply.
  EXPECT_EQ(Run("services")["services"]["reported"], engine::Json::array());
}

// Parts built before the services name an achievement by its constant through
// a seam; in the full scene it reaches the client under the configured id, and
// a name that is no constant reaches nobody.
TEST_F(ServicesSceneTest, AchievementsNamedThroughTheSeamsReachTheClient) {
  Seams::UnlockAchievement("achievement_big_spender");
  Seams::UnlockAchievement("achievement_no_such_thing");
  EXPECT_EQ(Run("services"), engine::Json::parse(R"({"services": {"signedIn": true, "reported": [
      ["achievement", "achievement_big_spender", 100]],
      "unlocked": ["achievement_big_spender"], "best": 0}})"));
  // The unknown name is not dropped silently: it leaves an error in the log, which SetUp cleared
  // beforehand.
  EXPECT_TRUE(engine::Log::HasErrors());
}

// The screen has nine rows a page, so 26 achievements fill pages of 9, 9 and 8.
TEST_F(ServicesSceneTest, TheAchievementsScreenListsEveryAchievementAPageAtATime) {
  // 90 * 60 * 1000 is 5,400,000 ms, an hour and a half past midnight. It is added before the
  // unlock because the date shown is that of the unlock.
  clock.now += 90 * 60 * 1000;  // 01:30 local
  Run("call PlayServices.UnlockAchievement skyfold.achievement.fly_me_to_the_moon_i");
  EXPECT_FALSE(Active("AchievementsPanel"));
  Run("tap AchievementsButton");
  Run("frames 1");
  ASSERT_TRUE(Active("AchievementsPanel"));
  EXPECT_EQ(Text("UnlockedCountText"), "1 of 26 unlocked");
  EXPECT_EQ(Text("AchievementTitle0"), "Fly Me to the Moon I");
  EXPECT_EQ(Text("AchievementDescription0"), "Reach stage 10");
  EXPECT_EQ(Text("AchievementState0"), "Unlocked 2026-01-01 01:30");
  EXPECT_EQ(Text("AchievementState1"), "Locked");
  EXPECT_EQ(Text("PageText"), "1 / 3");
  // There is nothing before the first page, so the button must be locked there.
  EXPECT_FALSE(
      Run("get PreviousPageButton/Button.interactable")["PreviousPageButton/Button.interactable"]);

  std::vector<std::string> titles;
  for (int page = 0; page < 3; ++page) {
    for (int row = 0; row < 9; ++row) {
      const std::string n = std::to_string(row);
      // Rows left over on a short page are switched off, so only active ones are counted;
      // otherwise the last page would add a title too many.
      if (Active("AchievementRow" + n)) titles.push_back(Text("AchievementTitle" + n));
    }
    // The third tap falls on the last page and must change nothing, which is why the page text
    // checked after the loop still reads "3 / 3".
    Run("tap NextPageButton");
    Run("frames 1");
  }
  EXPECT_EQ(titles.size(), 26u) << "every achievement once";
  EXPECT_EQ(Text("PageText"), "3 / 3");
  EXPECT_FALSE(Active("AchievementRow8")) << "the last page has eight";
  EXPECT_EQ(Text("AchievementTitle7"), "Social Flight");

  Run("back");
  Run("frames 1");
  EXPECT_FALSE(Active("AchievementsPanel")) << "the back key closes it";
  Run("tap AchievementsButton");
  Run("frames 1");
  // The screen was closed on page 3, so this shows that the page is not remembered.
  EXPECT_EQ(Text("PageText"), "1 / 3") << "it opens on the first page";
  Run("tap CloseButton");
  Run("frames 1");
  EXPECT_FALSE(Active("AchievementsPanel"));
  EXPECT_TRUE(Active("MenuPanel"));
}

TEST_F(ServicesSceneTest, TheLeaderboardShowsTheBestScoresWithTheirDates) {
  Run("tap LeaderboardButton");
  Run("frames 1");
  ASSERT_TRUE(Active("LeaderboardPanel"));
  EXPECT_TRUE(Active("NoScoresText"));
  EXPECT_FALSE(Active("LeaderboardRow0"));
  Run("tap CloseButton");
  Run("frames 1");

  Run("call PlayServices.AddScoreToLeaderboard skyfold.leaderboard.score_leaderboard 75");
  // The LL suffix matters: 86,400,000 * 31 is 2,678,400,000, more than a 32-bit int can hold.
  // Thirty-one days after 1 January is 1 February, the date expected below.
  clock.now += 86400000LL * 31;  // a month later
  Run("call PlayServices.AddScoreToLeaderboard skyfold.leaderboard.score_leaderboard 310");
  // The second opening goes through the service call instead of the menu's button, so both ways in
  // are covered.
  Run("call PlayServices.ShowLeaderboardUI");
  Run("frames 1");
  EXPECT_FALSE(Active("NoScoresText"));
  EXPECT_EQ(Text("LeaderboardRank0"), "1");
  // The later score comes first because the board is ordered by score, not by the time of the run.
  EXPECT_EQ(Text("LeaderboardScore0"), "310");
  EXPECT_EQ(Text("LeaderboardDate0"), "2026-02-01 00:00");
  EXPECT_EQ(Text("LeaderboardScore1"), "75");
  EXPECT_EQ(Text("LeaderboardDate1"), "2026-01-01 00:00");
  EXPECT_FALSE(Active("LeaderboardRow2"));
  Run("back");
  Run("frames 1");
  EXPECT_FALSE(Active("LeaderboardPanel"));
}

// Won achievements open the list, wherever they sit in the table.
TEST_F(ServicesSceneTest, TheAchievementsScreenListsTheUnlockedFirst) {
  // The two are unlocked in an order that should not matter, so the check below asks only that the
  // first two rows are unlocked, not which is which.
  Run("call PlayServices.UnlockAchievement skyfold.achievement.the_collector");
  Run("call PlayServices.UnlockAchievement skyfold.achievement.collector_initiate");
  Run("tap AchievementsButton");
  Run("frames 1");
  ASSERT_TRUE(Active("AchievementsPanel"));
  EXPECT_EQ(Text("UnlockedCountText"), "2 of 26 unlocked");
  for (int row = 0; row < 2; ++row)
    EXPECT_NE(Text("AchievementState" + std::to_string(row)).find("Unlocked"), std::string::npos)
        << row;
  EXPECT_EQ(Text("AchievementState2"), "Locked");
  EXPECT_EQ(Text("AchievementTitle2"), "Fly Me to the Moon I") << "then the table's order";
}

// A first run that scored 0 is on the board: a score, not "no scores yet".
TEST_F(ServicesSceneTest, AFirstRunOfNothingIsOnTheLeaderboard) {
  // The panel is hidden outside a game over, so it is picked out of the list of all objects,
  // whatever their state.
  engine::GameObject* gameOver = nullptr;
  for (const auto& o : world->Objects())
    if (o->Name() == "GameOverPanel") gameOver = o.get();
  ASSERT_NE(gameOver, nullptr);
  Run("set GameManager.Score 0");
  // Showing the panel by hand stands in for a real death. The score must be set before it, since
  // the zero is recorded while the panel is up during the frames that follow.
  gameOver->SetActive(true);  // the run has ended
  Run("frames 40");
  gameOver->SetActive(false);
  Run("frames 1");
  Run("tap LeaderboardButton");
  Run("frames 1");
  ASSERT_TRUE(Active("LeaderboardPanel"));
  EXPECT_FALSE(Active("NoScoresText"));
  EXPECT_TRUE(Active("LeaderboardRow0"));
  EXPECT_EQ(Text("LeaderboardScore0"), "0");
}

TEST_F(ServicesSceneTest, TheLeaderboardShowsTodaysDailyBest) {
  // The fixed clock reads 2026-01-01 00:00, day 20454.
  Run("tap LeaderboardButton");
  Run("frames 1");
  EXPECT_EQ(Text("LeaderboardDailyText"), "Daily tower 2026-01-01: not flown yet");
  Run("tap CloseButton");
  Run("frames 1");
  // The best counts only together with the day it was flown on, so both keys are written. 20454 is
  // the number of days from 1970-01-01 to 2026-01-01: 56 * 365 = 20440, plus 14 leap days.
  store.SetInt("DailyBest", 23);
  store.SetInt("DailyBestDay", 20454);
  Run("tap LeaderboardButton");
  Run("frames 1");
  EXPECT_EQ(Text("LeaderboardDailyText"), "Daily tower 2026-01-01: best 23");
  Run("tap CloseButton");
  Run("frames 1");
  // The clock moves on to day 20455 while the store still says 20454, so the stored 23 must no
  // longer be shown as today's.
  clock.now += 86400000LL;  // the next day's tower has not been flown
  Run("tap LeaderboardButton");
  Run("frames 1");
  EXPECT_EQ(Text("LeaderboardDailyText"), "Daily tower 2026-01-02: not flown yet");
}

// A back press must be used up by the screen it closes. If it also reached the menu, the same
// press would bring up the question about quitting.
TEST_F(ServicesSceneTest, TheBackKeyClosesAnOpenScreenAndAsksNothingMore) {
  for (const char* button : {"LeaderboardButton", "AchievementsButton"}) {
    SCOPED_TRACE(button);
    Run(std::string("tap ") + button);
    Run("frames 1");
    Run("back");
    Run("frames 1");
    EXPECT_FALSE(Active("LeaderboardPanel"));
    EXPECT_FALSE(Active("AchievementsPanel"));
    EXPECT_FALSE(Active("QuitPanel")) << "one press closes the screen and is spent";
    EXPECT_TRUE(Active("MenuPanel"));
  }
  Run("back");
  Run("frames 1");
  EXPECT_TRUE(Active("QuitPanel")) << "with no screen open the menu asks";
}

TEST_F(ServicesSceneTest, AnOpenScreenTakesEveryTapMeantForTheMenuBehindIt) {
  Run("tap AchievementsButton");
  Run("frames 1");
  // A finger on the play button's place lands on the screen's backdrop.
  engine::GameObject* play = world->Find("PlayButton");
  ASSERT_NE(play, nullptr);
  // The touch is queued as a press and a release at a point on the screen, so it goes to whatever
  // lies on top there and not to the button by name.
  const engine::Vec2 at = play->GetComponent<engine::Button>()->ScreenRect().Center();
  world->GetInput().QueuePointerDown(1, at);
  world->GetInput().QueuePointerUp(1, at);
  Run("frames 2");
  EXPECT_TRUE(Active("MenuPanel")) << "the run did not start";
  // The menu being visible is not enough; the flag shows that the game did not begin a run behind
  // the screen.
  EXPECT_FALSE(Run("get GameManager.StartGame")["GameManager.StartGame"]);
}

TEST_F(ServicesSceneTest, TheScreensFitPortraitPhonesOfAnyAspect) {
  Run("tap AchievementsButton");
  Run("frames 1");
  // The first and third sizes share the 9:16 shape at different scales, and the second is a taller
  // 9:20.
  for (const engine::Vec2 screen :
       {engine::Vec2(1080, 1920), engine::Vec2(1080, 2400), engine::Vec2(720, 1280)}) {
    world->GetInput().SetScreenSize(screen);
    std::vector<engine::Rect> rects;
    // The order matters: the checks below use index 1 for the last row, 3 for the previous-page
    // button and 6 for the page number.
    for (const char* name :
         {"AchievementRow0", "AchievementRow8", "CloseButton", "PreviousPageButton",
          "NextPageButton", "AchievementsPanelHeaderText", "PageText"})
      rects.push_back(world->Find(name)->GetComponent<engine::UIElement>()->ScreenRect());
    for (const engine::Rect& r : rects) {
      EXPECT_GE(r.min.x, 0);
      EXPECT_GE(r.min.y, 0);
      EXPECT_LE(r.max.x, screen.x);
      EXPECT_LE(r.max.y, screen.y);
    }
    // Screen y grows upwards, so "above" means that the row's lowest edge is higher than the
    // control's top edge.
    EXPECT_GT(rects[1].min.y, rects[3].max.y) << "the last row stays above the page controls";
    EXPECT_GT(rects[1].min.y, rects[6].max.y) << "...and above the page number";
  }
}

// Here a launch finds four counted launches, and the prompt shows.
TEST_F(ServicesSceneTest, TheRatingPromptComesAtTheFifthLaunchAndAnAnswerPutsItAway) {
  EXPECT_FALSE(Active("RatePanel"));
  // SetUp has already launched once and counted it; this overwrites that count before the launch
  // under test.
  store.SetInt(RateKeys::kRateLaunches, 4);
  Launch();
  ASSERT_TRUE(Active("RatePanel"));
  Run("tap YesButton");
  Run("frames 1");
  EXPECT_FALSE(Active("RatePanel"));
  // The answer is also kept in the store, where later launches can find it.
  EXPECT_EQ(store.GetInt(SaveKeys::kRated), 1);
  EXPECT_EQ(Run("services")["services"]["unlocked"],
            engine::Json::parse(R"(["achievement_critique"])"));
}

// The rating prompt and the shop's reminder both count launches; the reminder
// sets "GameStart" back every third, so with one shared count the prompt never
// came and the shop button rattled every second launch.
TEST_F(ServicesSceneTest, ThePromptComesAtTheFifthLaunchAndTheRattleEveryThird) {
  // Clearing the store brings both counts back to zero, so that the first pass of the loop really
  // is launch 1.
  store.DeleteAll();  // SetUp launched once already
  std::vector<int> prompts, rattles;
  for (int launch = 1; launch <= 9; ++launch) {
    Launch();
    // The prompt is never answered here, and still it must come only at launch 5 of the nine.
    if (Active("RatePanel")) prompts.push_back(launch);
    const auto* reminder = world->FindComponent<MarketplaceReminder>();
    ASSERT_NE(reminder, nullptr);
    if (world->RoutineRunning(reminder->Rattle)) rattles.push_back(launch);
  }
  EXPECT_EQ(prompts, std::vector<int>{5});
  EXPECT_EQ(rattles, (std::vector<int>{3, 6, 9}));
}

}  // namespace
}  // namespace game
