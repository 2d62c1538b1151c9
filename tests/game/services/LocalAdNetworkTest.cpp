/*
 * Checks an advertisement network that runs inside the game's own world, with timed loads, a panel
 * with a countdown, and callbacks for what happens to each advertisement. The fixture collects the
 * app's pauses and the advertisements' events in one list, so their order can be compared as well
 * as their content. A test usually takes a loaded advertisement, shows it, ticks the world and
 * reads the list. Callbacks arrive on a tick and not inside the call that caused them, so a tick
 * has to come before the list is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/services/LocalAdNetwork.h"

namespace game {
namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// Writes the app's pauses into the same list as the advertisements' events.
class PauseProbe final : public Component {
  SKY_COMPONENT(PauseProbe)
 public:
  // Points at the fixture's list and does not own it. It must be set before the first pause, as
  // OnAppPause uses it unchecked.
  std::vector<std::string>* events = nullptr;
  void OnAppPause(bool paused) override { events->push_back(paused ? "pause" : "resume"); }
};

class LocalAdNetworkTest : public ::testing::Test {
 protected:
  // Declared before the world, so it is destroyed after the world that holds a pointer to it. The
  // waits in the tests follow from these lengths: 1.1 s outlasts a load, 5.05 s earns a reward, 3
  // s lets an interstitial be closed.
  LocalAdNetwork network{{.loadDelay = 1,
                          .fill = 1,
                          .rewardedLength = 5,
                          .interstitialCloseAfter = 3,
                          .rewardType = "Coins",
                          .rewardAmount = 10}};
  World world;
  std::vector<std::string> events;
  // The game underneath: a touch control and a button it must not lose to the ad.
  TouchControl* touch = nullptr;
  Button* gameButton = nullptr;
  int gameTouches = 0, gameClicks = 0;

  void SetUp() override {
    Log::SetEcho(false);
    world.GetInput().SetScreenSize({1080, 1920});
    world.services.ads = &network;
    network.Attach(world);
    GameObject& canvas = world.CreateObject("GameCanvas");
    canvas.AddComponent<Canvas>();
    touch = &world.CreateObject("TouchControl", &canvas).AddComponent<TouchControl>();
    touch->onPress.push_back([this] { ++gameTouches; });
    gameButton = &world.CreateObject("PlayButton", &canvas).AddComponent<Button>();
    gameButton->onClick.push_back([this] { ++gameClicks; });
    world.CreateObject("Probe").AddComponent<PauseProbe>().events = &events;
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }
  // The added half rounds to the nearest frame, so a product that lands just under a whole number
  // does not lose one: 1.1 s is 66 frames.
  void TickSeconds(float s) { Tick(int(s * 60 + 0.5f)); }

  // Sets the callbacks that both kinds of advertisement share; LoadedRewarded adds the two that a
  // rewarded one has besides.
  void Subscribe(Advertisement& ad) {
    ad.onAdLoaded = [this] { events.push_back("loaded"); };
    ad.onAdFailedToLoad = [this](const std::string& m) { events.push_back("failed: " + m); };
    ad.onAdOpening = [this] { events.push_back("opening"); };
    ad.onAdClosed = [this] { events.push_back("closed"); };
  }
  std::shared_ptr<RewardedAd> LoadedRewarded() {
    auto ad = network.CreateRewardedAd("rewarded-unit");
    Subscribe(*ad);
    ad->onAdFailedToShow = [this](const std::string& m) { events.push_back("not shown: " + m); };
    ad->onUserEarnedReward = [this](const std::string& type, double amount) {
      // The cast gives "earned Coins 10"; to_string on the double itself would write 10.000000.
      events.push_back("earned " + type + " " + std::to_string(int(amount)));
    };
    ad->LoadAd();
    TickSeconds(1.1f);
    // Drops the "loaded" entry, so a test's list begins with what showing the advertisement
    // causes.
    events.clear();
    return ad;
  }
  std::shared_ptr<InterstitialAd> LoadedInterstitial() {
    auto ad = network.CreateInterstitial("interstitial-unit");
    Subscribe(*ad);
    ad->LoadAd();
    TickSeconds(1.1f);
    events.clear();
    return ad;
  }
};

TEST_F(LocalAdNetworkTest, LoadsAfterTheDelayAndTellsOnTheMainLoop) {
  auto ad = network.CreateRewardedAd("rewarded-unit");
  Subscribe(*ad);
  EXPECT_EQ(ad->State(), AdState::None);
  ad->LoadAd();
  EXPECT_EQ(ad->State(), AdState::Loading);
  // 57 frames fall short of the 60 that the load takes; the six ticked further down bring it to
  // 63.
  TickSeconds(0.95f);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_TRUE(events.empty());
  TickSeconds(0.1f);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(ad->State(), AdState::Loaded);
  EXPECT_EQ(events, std::vector<std::string>{"loaded"});
}

TEST_F(LocalAdNetworkTest, UnfilledOrUnitlessLoadsFail) {
  struct Case {
    const char* what;
    float fill;
    const char* unit;
    const char* outcome;
  };
  const Case cases[] = {
      {"no fill", 0, "rewarded-unit", "failed: No fill"},
      {"no ad unit", 1, "", "failed: Invalid request: no ad unit id"},
      {"filled", 1, "rewarded-unit", "loaded"},
  };
  for (const Case& c : cases) {
    events.clear();
    network.SetFill(c.fill);
    auto ad = network.CreateInterstitial(c.unit);
    Subscribe(*ad);
    ad->LoadAd();
    TickSeconds(1.1f);
    // Comparing the whole list also catches a load that reports twice, or reports both outcomes.
    EXPECT_EQ(events, std::vector<std::string>{c.outcome}) << c.what;
    EXPECT_EQ(ad->IsLoaded(), std::string(c.outcome) == "loaded") << c.what;
  }
}

TEST_F(LocalAdNetworkTest, APartFillLoadsAboutThatShareAndClampsItsRate) {
  // A fixed seed gives the same draws in each run. Of 200 loads at one half about 100 should fill,
  // and the bounds of 70 and 130 lie more than four standard deviations away.
  Random::Seed(7);
  network.SetFill(0.5f);
  int filled = 0;
  for (int i = 0; i < 200; ++i) {
    auto ad = network.CreateRewardedAd("rewarded-unit");
    ad->LoadAd();
    TickSeconds(1.1f);
    filled += ad->IsLoaded();
  }
  EXPECT_GT(filled, 70);
  EXPECT_LT(filled, 130);
  network.SetFill(3);
  EXPECT_EQ(network.Fill(), 1);
  network.SetFill(-1);
  EXPECT_EQ(network.Fill(), 0);
}

TEST_F(LocalAdNetworkTest, WatchedToTheEndPaysAfterTheAppIsBackInFront) {
  auto ad = LoadedRewarded();
  ad->Show();
  EXPECT_TRUE(events.empty());  // never inside the call
  Tick();
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "opening"}));
  EXPECT_EQ(ad->State(), AdState::Showing);
  EXPECT_EQ(network.CountdownText()->GetText(), "Reward in 5");
  TickSeconds(5.05f);
  EXPECT_EQ(network.CountdownText()->GetText(), "Reward earned");
  EXPECT_EQ(events.size(), 2u);  // the reward waits for the close
  // Closing resumes the app first, then pays, then reports the close, so a reward handler runs in
  // a game that is already awake.
  network.CloseButton()->Click();
  Tick();
  EXPECT_EQ(events,
            (std::vector<std::string>{"pause", "opening", "resume", "earned Coins 10", "closed"}));
  // Shown once: spent.
  EXPECT_EQ(ad->State(), AdState::None);
  EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(LocalAdNetworkTest, ClosedEarlyPaysNothing) {
  auto ad = LoadedRewarded();
  ad->Show();
  // Half a second short of the five that the reward needs, so no "earned" entry may appear.
  TickSeconds(4.5f);
  network.CloseButton()->Click();
  Tick();
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "opening", "resume", "closed"}));
}

TEST_F(LocalAdNetworkTest, FinishAndCloseFromOutsideEndTheAdOnScreen) {
  // With nothing on screen both calls report false, so a caller can tell that they ended nothing.
  EXPECT_FALSE(network.FinishShowing());
  EXPECT_FALSE(network.CloseShowing());
  auto ad = LoadedRewarded();
  ad->Show();
  Tick();
  // Counts as watching to the end: the reward is paid although one frame has passed and not five
  // seconds.
  EXPECT_TRUE(network.FinishShowing());
  Tick();
  EXPECT_EQ(events,
            (std::vector<std::string>{"pause", "opening", "resume", "earned Coins 10", "closed"}));
  EXPECT_FALSE(network.Showing());
}

TEST_F(LocalAdNetworkTest, WhileShownTheGameStandsStillAndGetsNoInput) {
  // A scale other than 1 shows that closing restores the value found before, and does not just set
  // it to 1.
  world.time.timeScale = 0.5f;
  auto ad = LoadedRewarded();
  ad->Show();
  // The game stops within Show itself, before any tick, while the pause and opening events still
  // wait for one.
  EXPECT_EQ(world.time.timeScale, 0);
  EXPECT_TRUE(network.Panel()->IsLive());
  Input& in = world.GetInput();
  // Input comes by each route the game listens to: a touch, a pointer at the middle of the 1080 by
  // 1920 screen, and a tap aimed straight at the button's id.
  in.QueueTouchPress();
  in.QueueTouchRelease();
  in.QueuePointerDown(1, Vec2(540, 960));
  in.QueuePointerUp(1, Vec2(540, 960));
  in.QueueTap(gameButton->Object().Id());
  Tick();
  EXPECT_EQ(gameTouches, 0);
  EXPECT_EQ(gameClicks, 0);
  EXPECT_FALSE(in.BackKeyDown());
  // The back key closes a rewarded advertisement, as its close control does.
  in.QueueBack();
  Tick();
  EXPECT_FALSE(in.BackKeyDown());
  EXPECT_FALSE(network.Showing());
  EXPECT_FALSE(network.Panel()->IsLive());
  EXPECT_EQ(world.time.timeScale, 0.5f);
  // The same button and touch control must answer again now. This also proves that the zero counts
  // above came from the block and not from controls that never worked.
  in.QueueTap(gameButton->Object().Id());
  in.QueueTouchPress();
  Tick();
  EXPECT_EQ(gameClicks, 1);
  EXPECT_EQ(gameTouches, 1);
}

TEST_F(LocalAdNetworkTest, AnInterstitialCanBeClosedOnlyAfterItsWait) {
  auto ad = LoadedInterstitial();
  ad->Show();
  Tick();
  EXPECT_FALSE(network.CloseButton()->Object().ActiveSelf());
  EXPECT_EQ(network.CountdownText()->GetText(), "Close in 3");
  world.GetInput().QueueBack();
  Tick();
  EXPECT_TRUE(network.Showing());  // back is ignored until it may close
  TickSeconds(3);
  EXPECT_TRUE(network.CloseButton()->Object().ActiveSelf());
  world.GetInput().QueueTap(network.CloseButton()->Object().Id());
  // The tap is taken in during a tick, and the second tick leaves room for the closing events that
  // it causes.
  Tick(2);
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "opening", "resume", "closed"}));
}

TEST_F(LocalAdNetworkTest, ShowingWhatHasNotLoadedFailsAndADestroyedAdGoesQuiet) {
  auto rewarded = network.CreateRewardedAd("rewarded-unit");
  Subscribe(*rewarded);
  rewarded->onAdFailedToShow = [this](const std::string& m) {
    events.push_back("not shown: " + m);
  };
  rewarded->Show();
  auto interstitial = network.CreateInterstitial("interstitial-unit");
  Subscribe(*interstitial);
  interstitial->Show();
  Tick();
  // One entry for two calls: the rewarded advertisement reports its failure, while the
  // interstitial sends none of the events subscribed to.
  EXPECT_EQ(events, std::vector<std::string>{"not shown: the advertisement has not loaded"});
  EXPECT_FALSE(network.Showing());

  events.clear();
  interstitial->LoadAd();
  // Destroyed while its load is still running, so the result that would have come after a second
  // must not be delivered.
  interstitial->Destroy();
  TickSeconds(1.1f);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(interstitial->State(), AdState::None);
}

TEST_F(LocalAdNetworkTest, ASecondAdCannotCoverTheFirst) {
  auto first = LoadedRewarded();
  auto second = LoadedRewarded();
  first->Show();
  second->Show();
  Tick();
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "opening",
                                              "not shown: another advertisement is on screen"}));
  // Being turned away does not use up the second advertisement, so it can still be shown later.
  EXPECT_TRUE(second->IsLoaded());
}

}  // namespace
}  // namespace game
