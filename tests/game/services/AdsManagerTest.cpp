#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <limits>

#include "AdsFixture.h"
#include "engine/Random.h"

namespace game {
namespace {

class AdsManagerTest : public AdsFixture {
 protected:
  engine::GameObject& TimerObject() { return *ads.timerObject; }
  std::string TimerText() { return am->Timer->GetText(); }
  // A cooldown under way with `left` seconds, as a gift leaves it.
  void CountingWith(float left) {
    // Sets the three parts of a running cooldown by hand, so these tests need no advertisement.
    am->TimeRemaining = left;
    am->TimerRunning = true;
    TimerObject().SetActive(true);
  }
  // The gift as the network pays it: shown, watched, closed.
  void WatchForCrystals() {
    // Showing, finishing and paying take a frame in between, because the network reports its
    // events as the world ticks. A failed ASSERT here leaves only this helper and not the calling
    // test.
    am->ShowRewardedAd();
    Tick();
    ASSERT_TRUE(network.FinishShowing());
    Tick();
  }
};

TEST_F(AdsManagerTest, AFirstStartWithNoKeysRequestsOnlyTheRewardedAd) {
  BuildAds();
  EXPECT_EQ(AdsManager::AdManagerInstance, am);
  EXPECT_EQ(am->interstitial, nullptr);
  ASSERT_NE(am->rewardedAd, nullptr);
  EXPECT_EQ(am->rewardedAd->State(), engine::AdState::Loading);
  EXPECT_FALSE(am->TimerRunning);
  EXPECT_FALSE(TimerObject().ActiveSelf());
  EXPECT_EQ(am->TimeRemaining, 0);
  EXPECT_FALSE(ads.rewardedAdButton->ActiveSelf());

  RunUntil(Now(), 1.1);
  EXPECT_TRUE(am->RewardedAdLoaded());
  EXPECT_TRUE(ads.rewardedAdButton->IsLive());
  EXPECT_TRUE(LogHas("HandleRewardedAdLoaded event received"));
  EXPECT_EQ(am->interstitial, nullptr);
}

TEST_F(AdsManagerTest, TheGiftAlwaysLiesBetween50And200BothIncluded) {
  BuildAds();
  // The fixed seed makes the draws repeatable. With 3000 draws over 151 possible values both ends
  // are practically sure to turn up.
  engine::Random::Seed(11);
  am->CrystalReward = true;
  int lowest = INT_MAX, highest = INT_MIN;
  for (int i = 0; i < 3000; ++i) {
    // The gift is measured as the change in the balance, because the total keeps growing through
    // the loop. CrystalReward is set once and every call pays, so the handler has to leave it on.
    const int before = gm->TotalCrystalsCollected;
    am->HandleUserEarnedReward("Reward", 1);
    const int n = gm->TotalCrystalsCollected - before;
    lowest = std::min(lowest, n);
    highest = std::max(highest, n);
    ASSERT_EQ(am->RCT->GetText(), std::to_string(n));
  }
  EXPECT_EQ(lowest, 50);
  EXPECT_EQ(highest, 200);
  EXPECT_EQ(store.GetInt(SaveKeys::kCrystals), gm->TotalCrystalsCollected);
}

TEST_F(AdsManagerTest, DisplayTimeWritesMinutesAndSecondsCountingTheSecondUnderWay) {
  BuildAds();
  struct Case {
    float t;
    const char* shown;
  };
  const Case cases[] = {
      {300 - kFrame, "05:00"}, {59.5f, "01:00"}, {0.5f, "00:01"}, {0, "00:01"},
      {-0.5f, "00:00"},        {61, "01:02"},    {3599, "60:00"},
      // What the console can pass: beyond the int range, and no number at all.
      {1e30f, "99:59"},        {-1e30f, "00:00"}, {-FLT_MAX, "00:00"},
      {std::numeric_limits<float>::quiet_NaN(), "00:01"},
  };
  for (const Case& c : cases) {
    am->DisplayTime(c.t);
    EXPECT_EQ(TimerText(), c.shown) << c.t;
  }
}

TEST_F(AdsManagerTest, AWatchedGiftPaysAndStartsTheCooldownAt0500) {
  BuildAdsLoaded();
  const int before = gm->TotalCrystalsCollected;
  WatchForCrystals();
  const int n = gm->TotalCrystalsCollected - before;
  EXPECT_GE(n, 50);
  EXPECT_LE(n, 200);
  EXPECT_TRUE(ads.rewardPanel->IsLive());
  EXPECT_FALSE(refs.menuPanel->ActiveSelf());
  EXPECT_EQ(am->RCT->GetText(), std::to_string(n));
  EXPECT_EQ(store.GetInt(SaveKeys::kCrystals), gm->TotalCrystalsCollected);
  // The full 300 is stored at the moment of payment, before any frame has been counted off.
  EXPECT_EQ(store.GetFloat(SaveKeys::kTimeRemaining), 300);
  EXPECT_EQ(unlocked, std::vector<std::string>{"achievement_do_you_feel_lucky"});
  EXPECT_TRUE(am->TimerRunning);
  EXPECT_TRUE(TimerObject().ActiveSelf());
  // The first counted frame takes the time just below 300, and that is what the label shows as
  // 05:00.
  Tick();
  EXPECT_EQ(TimerText(), "05:00");
  EXPECT_FLOAT_EQ(am->TimeRemaining, 300 - kFrame);
  // The closed advertisement is replaced at once.
  EXPECT_EQ(am->rewardedAd->State(), engine::AdState::Loading);
  EXPECT_TRUE(LogHas("HandleRewardedAdRewarded event received for 1 Reward"));
}

TEST_F(AdsManagerTest, ARewardedAdClosedEarlyPaysNothing) {
  BuildAdsLoaded();
  const int before = gm->TotalCrystalsCollected;
  am->ShowRewardedAd();
  Tick(120);
  ASSERT_TRUE(network.CloseShowing());
  Tick(2);
  EXPECT_EQ(gm->TotalCrystalsCollected, before);
  // Not even the unchanged balance is written, so the key does not exist at all.
  EXPECT_FALSE(store.HasKey(SaveKeys::kCrystals));
  EXPECT_FALSE(ads.rewardPanel->ActiveSelf());
  EXPECT_FALSE(am->TimerRunning);
  EXPECT_TRUE(unlocked.empty());
  EXPECT_TRUE(LogHas("HandleRewardedAdClosed event received"));
  EXPECT_EQ(am->rewardedAd->State(), engine::AdState::Loading);
}

TEST_F(AdsManagerTest, ShowingBeforeTheAdHasLoadedDoesNothing) {
  BuildAds();
  am->ShowRewardedAd();
  am->ShowContinueAd();
  Tick();
  // If a refused call left its flag set, the next advertisement could pay out the wrong kind of
  // reward.
  EXPECT_FALSE(am->CrystalReward);
  EXPECT_FALSE(am->ContinueReward);
  EXPECT_FALSE(network.Showing());
}

TEST_F(AdsManagerTest, APauseWith120LeftAndAResumeTenMinutesLaterHidesTheTimerNextFrame) {
  BuildAds();
  CountingWith(120);
  world.AppPause(true);
  clock.Shift(10 * 60 * 1000);
  world.AppPause(false);
  EXPECT_FLOAT_EQ(am->TimeRemaining, -480);
  EXPECT_NEAR(am->TimeGap, 600, 1e-3);
  EXPECT_TRUE(am->TimerRunning);
  EXPECT_FALSE(LogHas("LST:"));  // a resume is no news for the log
  Tick();
  EXPECT_FALSE(TimerObject().ActiveSelf());
  EXPECT_EQ(am->TimeRemaining, 0);
  EXPECT_FALSE(am->TimerRunning);
}

TEST_F(AdsManagerTest, AClockSetBackDoesNotLengthenTheCooldown) {
  BuildAds();
  CountingWith(200);
  world.AppPause(true);
  clock.Shift(-3600 * 1000);  // the local clock leaves daylight saving
  world.AppPause(false);
  // A negative gap counts as 0. Otherwise the hour would be added, and 200 s would turn into 3800
  // s.
  EXPECT_EQ(am->TimeGap, 0);
  EXPECT_FLOAT_EQ(am->TimeRemaining, 200);

  CountingWith(300);
  world.AppPause(true);
  clock.Shift(-24 * 3600 * 1000);
  world.AppPause(false);
  EXPECT_LE(am->TimeRemaining, 300);
}

// The clock put back and then forward again by as much is no time passed:
// counted from the last reading alone, the way forward counted in full and a
// fresh cooldown could be ended at will, again and again.
TEST_F(AdsManagerTest, AClockPutBackThenForwardAgainDoesNotEndTheCooldown) {
  BuildAds();
  CountingWith(300);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    world.AppPause(true);
    clock.Shift(-3600 * 1000);
    world.AppPause(false);
    world.AppPause(true);
    clock.Shift(3600 * 1000);
    world.AppPause(false);
    EXPECT_EQ(am->TimeGap, 0);
    EXPECT_FLOAT_EQ(am->TimeRemaining, 300);
  }
  // Time that really passes beyond the latest reading still counts in full.
  world.AppPause(true);
  clock.Shift(100 * 1000);
  world.AppPause(false);
  EXPECT_NEAR(am->TimeGap, 100, 1e-3);
  EXPECT_FLOAT_EQ(am->TimeRemaining, 200);
}

// The same across launches: the latest reading is kept with the cooldown,
// and a start counts from it.
TEST_F(AdsManagerTest, AStartCountsFromTheLatestReadingEverSaved) {
  const double now = Reading();
  store.SetFloat(SaveKeys::kTimeRemaining, 300);
  // Quit an hour back by the clock, after a save at the real time.
  store.SetString(SaveKeys::kLastSavedTime, AdsManager::TimeText(now - 3600));
  store.SetString(AdsKeys::kLatestSavedTime, AdsManager::TimeText(now));
  BuildAds();
  EXPECT_EQ(am->TimeGap, 0);
  EXPECT_TRUE(am->TimerRunning);
  EXPECT_NEAR(am->TimeRemaining, 300, 0.1) << "less the first frame";
  // A quit with the clock set back keeps the latest reading as it was.
  clock.Shift(-600 * 1000);
  world.AppQuit();
  EXPECT_EQ(store.GetString(AdsKeys::kLatestSavedTime), AdsManager::TimeText(now));
  EXPECT_EQ(store.GetString(SaveKeys::kLastSavedTime), AdsManager::TimeText(now - 600));
}

// One dropped request used to cost the gift and every continue until the
// next start. A failed load is tried again after 10 s, then twice as long
// each time up to 5 minutes, each try said once; a load that succeeds brings
// the gift back and the next failure starts from 10 s again.
TEST_F(AdsManagerTest, AFailedRewardedLoadIsTriedAgainAfterAGrowingWait) {
  const auto tries = [] {
    int n = 0;
    for (const engine::LogLine& l : engine::Log::All())
      n += l.text.rfind("Rewarded advertisement: trying to load again", 0) == 0;
    return n;
  };
  network.SetFill(0);
  BuildAds();
  RunUntil(Now(), 1.1);  // the first load fails
  ASSERT_FALSE(am->RewardedAdLoaded());
  for (const float wait : {10.0f, 20.0f, 40.0f, 80.0f}) {
    SCOPED_TRACE(wait);
    const float left = am->RewardedRetryIn;
    EXPECT_NEAR(left, wait, 0.2f);
    const int before = tries();
    Tick(int((left - 0.05f) * 60));
    EXPECT_EQ(tries(), before) << "not before its wait is over";
    Tick(6);
    EXPECT_EQ(tries(), before + 1) << "each try is said once";
    EXPECT_EQ(am->RewardedRetryIn, 0) << "loading";
    RunUntil(Now(), 1.1);  // and fails again
  }
  // The wait doubles up to five minutes and stays there.
  EXPECT_NEAR(am->RewardedRetryIn, 160, 0.2f);
  for (const float wait : {300.0f, 300.0f}) {
    SCOPED_TRACE(wait);
    am->RewardedRetryIn = 0.001f;  // the wait before is over
    RunUntil(Now(), 1.2);
    EXPECT_NEAR(am->RewardedRetryIn, wait, 0.2f);
  }

  // The network comes back: the next try loads, the gift is offered again.
  network.SetFill(1);
  am->RewardedRetryIn = 0.5f;
  RunUntil(Now(), 1.7);
  EXPECT_TRUE(am->RewardedAdLoaded());
  EXPECT_TRUE(ads.rewardedAdButton->ActiveSelf());
  EXPECT_FLOAT_EQ(am->RewardedRetryWait, AdsManager::kFirstRetryWait);
}

// The tries go on while the game stands paused (real time counts).
TEST_F(AdsManagerTest, TheRetryWaitRunsWhilePaused) {
  network.SetFill(0);
  BuildAds();
  RunUntil(Now(), 1.1);
  network.SetFill(1);
  world.time.timeScale = 0;
  for (int i = 0; i < 60 * 12; ++i) Tick();
  world.time.timeScale = 1;
  EXPECT_TRUE(am->RewardedAdLoaded());
}

// The gift on a balance stored at the top of the int range stays there
// instead of wrapping to a debt.
TEST_F(AdsManagerTest, TheGiftOnAFullBalanceStaysAtTheTop) {
  // Stored before the build so that the manager starts with it. Even the smallest gift of 50 would
  // overflow an int from here.
  store.SetInt(SaveKeys::kCrystals, INT_MAX);
  BuildAds();
  am->CrystalReward = true;
  am->HandleUserEarnedReward("Reward", 1);
  EXPECT_EQ(gm->TotalCrystalsCollected, INT_MAX);
  EXPECT_EQ(store.GetInt(SaveKeys::kCrystals), INT_MAX);
}

// A stored remaining time below 0 is a cooldown already over, whatever its size.
TEST_F(AdsManagerTest, AStoredTimeBelowZeroIsACooldownOver) {
  store.SetFloat(SaveKeys::kTimeRemaining, -std::numeric_limits<float>::infinity());
  BuildAds();
  EXPECT_EQ(am->TimeRemaining, 0);
  // The same when the app comes back to a store holding one.
  for (float stored : {-1.0f, -FLT_MAX, -std::numeric_limits<float>::infinity()}) {
    world.AppPause(true);
    // Has to come between pause and resume: pausing writes the current time over this key and
    // resuming reads it back.
    store.SetFloat(SaveKeys::kTimeRemaining, stored);
    world.AppPause(false);
    EXPECT_EQ(am->TimeRemaining, 0) << stored;
  }
}

struct StartUpCase {
  const char* what;
  float stored;
  double savedAgo;  // seconds before now; negative: a reading from the future
  // The remaining time right after loading, before the first frame is taken off.
  float expected;
};

class AdsStartUpTest : public AdsManagerTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(AdsStartUpTest, CatchesUpAgainstTheClockAndNeverPastTheCooldown) {
  const StartUpCase& c = GetParam();
  store.SetFloat(SaveKeys::kTimeRemaining, c.stored);
  // A savedAgo of -3600 puts the saved time an hour ahead of the clock, as if the clock had since
  // been set back.
  store.SetString(SaveKeys::kLastSavedTime, AdsManager::TimeText(Reading() - c.savedAgo));
  BuildAds();
  // The first frame has already counted one frame off.
  EXPECT_NEAR(am->TimeRemaining, c.expected - kFrame, 1e-3);
  EXPECT_TRUE(am->TimerRunning);
  EXPECT_TRUE(TimerObject().ActiveSelf());
}

// With 300 stored and 100 s gone, 200 remain. A time from the future takes nothing off, so 250
// stays 250. A stored 1e9 is cut down to the full cooldown of 300.
INSTANTIATE_TEST_SUITE_P(Cases, AdsStartUpTest,
                         ::testing::Values(StartUpCase{"100 s closed", 300, 100, 200},
                                           StartUpCase{"clock set back an hour", 250, -3600, 250},
                                           StartUpCase{"a damaged store", 1e9f, 0, 300}));

class AdsSavedTimeTest : public AdsManagerTest,
                         public ::testing::WithParamInterface<const char*> {};

// With no reading to count from, the cooldown left runs from now: the timer
// shows and counts, and the gift is not offered meanwhile (the two agree).
TEST_P(AdsSavedTimeTest, ASavedTimeThatIsNotAUsableNumberRunsTheCooldownLeftFromNow) {
  const std::string text = GetParam();
  store.SetFloat(SaveKeys::kTimeRemaining, 100);
  if (text != "absent") store.SetString(SaveKeys::kLastSavedTime, text);
  BuildAds();
  EXPECT_TRUE(am->TimerRunning);
  EXPECT_TRUE(TimerObject().ActiveSelf());
  EXPECT_NEAR(am->TimeRemaining, 100 - kFrame, 1e-3);
  Tick();
  EXPECT_NEAR(am->TimeRemaining, 100 - 2 * kFrame, 1e-3);
  EXPECT_EQ(TimerText(), "01:40");
  store.SetString(SaveKeys::kLastSavedTime, text);  // and a resume that finds it damaged again
  store.SetFloat(SaveKeys::kTimeRemaining, 50);
  world.AppPause(false);
  EXPECT_TRUE(am->TimerRunning);
  EXPECT_FLOAT_EQ(am->TimeRemaining, 50);
  EXPECT_FALSE(LogHas("LST:"));
}

INSTANTIATE_TEST_SUITE_P(Cases, AdsSavedTimeTest,
                         ::testing::Values("", "abc", "12x", "inf", "nan", "-", "1e999", "-5", "0",
                                           "absent"));

TEST_F(AdsManagerTest, TheSavedTimeIsPlainDecimalTextThatReadsBackTheSameReading) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {63082281600.0, "63082281600"},
      {63082281601.5, "63082281601.5"},
      {63902822400.123, "63902822400.123"},
      {0, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdsManager::TimeText(c.seconds), c.text);
    // Starts at -1 so that a parser that reports success without writing a result is caught, even
    // in the case that expects 0.
    double back = -1;
    ASSERT_TRUE(AdsManager::ParseTime(AdsManager::TimeText(c.seconds), back));
    // Exact equality is meant: the text must carry enough digits to give back the same double,
    // without an exponent.
    EXPECT_EQ(back, c.seconds);
  }
}

TEST_F(AdsManagerTest, PauseAndQuitSaveTheCooldownWhetherOrNotItRuns) {
  BuildAds();
  world.AppPause(true);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store.GetFloat(SaveKeys::kTimeRemaining, -1), 0);
  double saved = 0;
  ASSERT_TRUE(AdsManager::ParseTime(store.GetString(SaveKeys::kLastSavedTime), saved));
  EXPECT_EQ(saved, am->LastSavedTime);
  EXPECT_DOUBLE_EQ(saved, Reading());

  CountingWith(42.5f);
  // Moves the clock by 1.5 s so that the time saved on quitting cannot be mistaken for the one
  // saved on pausing.
  clock.Shift(1500);
  world.AppQuit();
  EXPECT_EQ(store.GetFloat(SaveKeys::kTimeRemaining), 42.5f);
  ASSERT_TRUE(AdsManager::ParseTime(store.GetString(SaveKeys::kLastSavedTime), saved));
  EXPECT_DOUBLE_EQ(saved, Reading());
  EXPECT_GE(store.Saves(), 2);
}

class AdsContinueTest : public AdsManagerTest, public ::testing::WithParamInterface<int> {};

// The stored plane choice (negative: no key) decides which plane is retried.
TEST_P(AdsContinueTest, AContinueRetriesTheStoredPlaneAndRestartsTheRun) {
  const int choice = GetParam();
  // Only choice 5 stands for the Wright; 0, 3 and a missing key all lead to the paper plane.
  const bool wright = choice == 5;
  BuildAdsLoaded(choice);
  StartRun();
  if (wright)
    KillWright();
  else
    KillPaperPlane();
  // Puts the canvases by hand into the state after a crash, so that the reward has something to
  // switch back.
  refs.inGameCanvas->SetActive(false);
  ads.continueCanvas->SetActive(true);
  am->ShowContinueAd();
  EXPECT_TRUE(am->ContinueReward);
  EXPECT_FALSE(am->CrystalReward);
  Tick();
  ASSERT_TRUE(network.FinishShowing());
  Tick();
  // The two checks exclude each other: the chosen plane respawns and the other one must stay as it
  // is.
  EXPECT_EQ(world.RoutineRunning(wm->Respawnso), wright);
  EXPECT_EQ(world.RoutineRunning(pm->Respawnso), !wright);
  EXPECT_TRUE(world.RoutineRunning(gm->RespawnsHandle()));
  EXPECT_FALSE(ads.continueCanvas->ActiveSelf());
  EXPECT_TRUE(refs.inGameCanvas->ActiveSelf());
  EXPECT_EQ(unlocked, std::vector<std::string>{"achievement_never_gonna_give_you_up"});
  // The run flow's continue ends with the run under way again.
  RunUntil(Now(), 3.1);
  EXPECT_TRUE(gm->StartGame);
  EXPECT_TRUE(gm->Continued);
  EXPECT_FALSE(gm->Dead);
}

INSTANTIATE_TEST_SUITE_P(Choices, AdsContinueTest, ::testing::Values(-1, 0, 3, 5));

TEST_F(AdsManagerTest, TheInterstitialLoadsShowsAndIsDestroyedWhenClosed) {
  BuildAds();
  EXPECT_FALSE(am->InterstitialLoaded());
  // Called before any request, so it has to cope with an interstitial that is still null.
  am->ShowInterstitial();  // nothing to show yet
  am->RequestInterstitial();
  RunUntil(Now(), 1.1);
  EXPECT_TRUE(am->InterstitialLoaded());
  EXPECT_TRUE(LogHas("HandleAdLoaded event received"));
  am->ShowInterstitial();
  Tick();
  EXPECT_TRUE(LogHas("HandleAdOpened event received"));
  Tick(200);
  ASSERT_TRUE(network.CloseShowing());
  Tick();
  EXPECT_TRUE(LogHas("HandleAdClosed event received"));
  // The pointer outlives the advertisement: once closed it reports None, and a new request is
  // needed before it can show again.
  EXPECT_EQ(am->interstitial->State(), engine::AdState::None);
  EXPECT_FALSE(am->InterstitialLoaded());
}

TEST_F(AdsManagerTest, FailuresAreLoggedAndLeaveTheButtonAsItWas) {
  // Set before the build, because the first rewarded request is made while starting.
  network.SetFill(0);
  BuildAds();
  am->RequestInterstitial();
  RunUntil(Now(), 1.1);
  EXPECT_TRUE(LogHas("HandleRewardedAdFailedToLoad event received with message: No fill"));
  EXPECT_TRUE(LogHas("HandleFailedToReceiveAd event received with message: No fill"));
  EXPECT_FALSE(ads.rewardedAdButton->ActiveSelf());
  // No new request until the next start.
  network.SetFill(1);
  // Filling works again and there is time for a load, so a hidden retry after the failure would
  // show up here.
  RunUntil(Now(), 2);
  EXPECT_FALSE(am->RewardedAdLoaded());
}

TEST_F(AdsManagerTest, WithoutAnAdNetworkNothingLoadsAndNothingBreaks) {
  // Takes away the network that SetUp attached. It has to happen before the build so that the
  // first request already meets the null.
  world.services.ads = nullptr;
  BuildAds();
  am->RequestInterstitial();
  am->ShowRewardedAd();
  am->ShowInterstitial();
  Tick();
  EXPECT_FALSE(am->RewardedAdLoaded());
  EXPECT_FALSE(am->InterstitialLoaded());
}

}  // namespace
}  // namespace game
