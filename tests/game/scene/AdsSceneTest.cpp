/*
 * Checks the advertisement manager in the built scene: its links to panels and buttons, a gift
 * taken from the menu and collected, and an offer that cannot be tapped before a load. The fixture
 * supplies the scene and a network whose showing a test finishes by hand. Taps are queued on
 * objects found by name and delivered by the next tick.
 */
#include <gtest/gtest.h>

#include "../services/AdsFixture.h"

namespace game {
namespace {

class AdsSceneTest : public AdsFixture {
 protected:
  // Find gives null for an object that is not live, so a tap on a hidden control fails here
  // instead of passing unseen.
  void Tap(const char* name) {
    engine::GameObject* o = world.Find(name);
    ASSERT_NE(o, nullptr) << name;
    world.GetInput().QueueTap(o->Id());
    Tick();
  }
  engine::GameObject& Offer() { return *world.Find("RewardSlot")->Children()[0]; }
};

TEST_F(AdsSceneTest, TheManagerIsWiredToTheMenuThePanelsAndTheOrbit) {
  BuildAds();
  EXPECT_EQ(am->MainMenuPanel, refs.menuPanel);
  EXPECT_EQ(am->InGameCanvas, refs.inGameCanvas);
  EXPECT_EQ(am->ContinueCanvas, ads.continueCanvas);
  EXPECT_EQ(am->RewardPanel, ads.rewardPanel);
  EXPECT_EQ(am->RewardedAdButton, ads.rewardedAdButton);
  EXPECT_EQ(am->TimerObject, ads.timerObject);
  EXPECT_EQ(am->OI, orbit);
  EXPECT_EQ(am->RewardedAdUnitId, "skyfold-local/rewarded-1");
  EXPECT_EQ(am->InterstitialAdUnitId, "skyfold-local/interstitial-1");
  EXPECT_EQ(am->Timer->Object().Name(), "TimerText");
  EXPECT_EQ(am->RCT->Object().Name(), "RewardCrystalsText");
  EXPECT_FALSE(ads.continueCanvas->ActiveSelf());
  EXPECT_FALSE(ads.rewardPanel->ActiveSelf());
}

TEST_F(AdsSceneTest, TheGiftFromTheMenuRoundTrip) {
  BuildAdsLoaded();
  Tap("RewardedAdButton");
  EXPECT_TRUE(network.Showing());
  EXPECT_FALSE(ads.rewardedAdButton->ActiveSelf());  // spent with the advertisement
  network.FinishShowing();
  // The reward panel is looked for after a tick, not straight after the showing ends.
  Tick();
  EXPECT_TRUE(ads.rewardPanel->IsLive());
  EXPECT_FALSE(refs.menuPanel->ActiveSelf());
  EXPECT_EQ(world.Find("RewardCrystalsText")->GetComponent<engine::Text>()->GetText(),
            std::to_string(gm->TotalCrystalsCollected));
  Tap("CollectButton");
  EXPECT_FALSE(ads.rewardPanel->ActiveSelf());
  EXPECT_TRUE(refs.menuPanel->IsLive());
  // The next advertisement loads, but the offer waits out the cooldown.
  RunUntil(Now(), 1.1);
  EXPECT_TRUE(am->RewardedAdLoaded());
  // The button's own switch is on, but the offer above it is off during the cooldown, so the
  // button is not live.
  EXPECT_TRUE(ads.rewardedAdButton->ActiveSelf());
  EXPECT_TRUE(ads.timerObject->IsLive());
  EXPECT_FALSE(Offer().ActiveSelf());
  EXPECT_FALSE(ads.rewardedAdButton->IsLive());
  // Shortens the wait to half a second, which the 0.6 s run below outlasts.
  am->TimeRemaining = 0.5f;
  RunUntil(Now(), 0.6);
  EXPECT_FALSE(ads.timerObject->ActiveSelf());
  EXPECT_TRUE(ads.rewardedAdButton->IsLive());
}

TEST_F(AdsSceneTest, ATapOnTheOfferBeforeAnyAdHasLoadedIsNotPossible) {
  BuildAds();
  EXPECT_FALSE(ads.rewardedAdButton->IsLive());
  EXPECT_EQ(world.Find("RewardedAdButton"), nullptr);
}

}  // namespace
}  // namespace game
