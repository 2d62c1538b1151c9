/*
 * Plays the continue offer that follows a death through a built ads scene, frame by frame. Offer
 * shows the continue canvas, and ThroughIntro ticks until the intro is over and the ring starts to
 * drain. From there the offer ends with an empty ring, with No Thanks, or with a rewarded
 * advertisement that puts the player back in the run. The tests read the control's ring and timer
 * flag, and check which canvas or panel is active afterwards.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"

namespace game {
namespace {

class ContinueCanvasControlTest : public AdsFixture {
 protected:
  ContinueCanvasControl* control = nullptr;
  engine::GameObject* gameOver = nullptr;

  void SetUp() override {
    AdsFixture::SetUp();
    BuildAdsLoaded();
    control = ads.continueControl;
    gameOver = scene.gameOverPanel;
    ASSERT_NE(gameOver, nullptr);
    ASSERT_EQ(control->GameOverPanel, gameOver);
  }
  float Fill() const { return control->Timer->fillAmount; }
  // The continue offer appears, as the collision control shows it.
  void Offer() {
    refs.inGameCanvas->SetActive(false);
    ads.continueCanvas->SetActive(true);
  }
  // Ticks through the intro; returns the frames it took to start the ring.
  int ThroughIntro() {
    int frames = 0;
    // The cap of 120 frames ends the loop when the timer never starts, so a broken intro shows up
    // as a failed check and not as a hang.
    while (!control->TimerRunning && frames < 120) {
      EXPECT_EQ(Fill(), 1) << "the ring stays full during the intro";
      Tick();
      ++frames;
    }
    return frames;
  }
};

TEST_F(ContinueCanvasControlTest, TheRingStaysFullThroughTheIntroAndDrainsAfterIt) {
  Offer();
  EXPECT_EQ(control->AboutImageAnimator->CurrentState(), ContinueCanvasControl::kIntroState);
  EXPECT_FALSE(control->TimerRunning);
  const int frames = ThroughIntro();
  EXPECT_GE(frames, 30);  // the intro's 0.5 s
  EXPECT_LE(frames, 31);
  // Sixty ticks are one second of a five-second ring, so a fifth is gone: 1 - 1/5 = 0.8.
  Tick(60);
  EXPECT_NEAR(Fill(), 0.8f, 0.01f);
}

TEST_F(ContinueCanvasControlTest, AnEmptyRingOpensTheGameOverPanelOneFrameLater) {
  Offer();
  ThroughIntro();
  int frames = 0;
  while (Fill() > 0 && frames < 400) {
    Tick();
    ++frames;
  }
  EXPECT_NEAR(frames, 300, 2);  // five seconds at 60 frames a second
  // The tick that empties the ring leaves both canvases as they were. The next one swaps them,
  // refills the ring and stops the timer.
  EXPECT_FALSE(gameOver->ActiveSelf());
  EXPECT_TRUE(ads.continueCanvas->ActiveSelf());
  Tick();
  EXPECT_TRUE(gameOver->IsLive());
  EXPECT_FALSE(ads.continueCanvas->ActiveSelf());
  EXPECT_EQ(Fill(), 1);
  EXPECT_FALSE(control->TimerRunning);
}

TEST_F(ContinueCanvasControlTest, PausingTheGameFreezesTheRing) {
  Offer();
  ThroughIntro();
  Tick(30);
  const float before = Fill();
  world.time.timeScale = 0;
  // 600 ticks would be ten seconds, twice the ring's length, so a ring that ignored the time scale
  // would have run out.
  Tick(600);
  EXPECT_EQ(Fill(), before);
  EXPECT_FALSE(gameOver->ActiveSelf());
  world.time.timeScale = 1;
  Tick(30);
  EXPECT_LT(Fill(), before);
}

TEST_F(ContinueCanvasControlTest, EveryNewOfferStartsOverFromAFullRing) {
  Offer();
  ThroughIntro();
  Tick(100);
  // About a third of the ring is gone by now (100 of 300 ticks), so state kept from this offer
  // would show in the next one.
  ads.continueCanvas->SetActive(false);
  Offer();
  EXPECT_EQ(Fill(), 1);
  EXPECT_FALSE(control->TimerRunning);
  EXPECT_EQ(control->AboutImageAnimator->StateTime(), 0);
}

TEST_F(ContinueCanvasControlTest, NoThanksOpensTheGameOverPanelAtOnce) {
  Offer();
  ThroughIntro();
  world.GetInput().QueueTap(world.Find("NoThanksButton")->Id());
  Tick();
  EXPECT_FALSE(ads.continueCanvas->ActiveSelf());
  EXPECT_TRUE(gameOver->IsLive());
  EXPECT_EQ(Fill(), 1);
}

TEST_F(ContinueCanvasControlTest, TheContinueButtonShowsTheRewardedAdAndItsRewardContinues) {
  StartRun();
  KillPaperPlane();
  Offer();
  ThroughIntro();
  world.GetInput().QueueTap(world.Find("ContinueButton")->Id());
  Tick();
  EXPECT_TRUE(am->ContinueReward);
  EXPECT_TRUE(network.Showing());
  EXPECT_FALSE(ads.rewardedAdButton->ActiveSelf());  // the menu's offer shared the ad
  const float during = Fill();
  // Two seconds of draining would take 0.4 off the ring.
  Tick(120);
  EXPECT_EQ(Fill(), during);  // the game stands still under the advertisement
  network.FinishShowing();
  Tick();
  EXPECT_FALSE(ads.continueCanvas->ActiveSelf());
  EXPECT_FALSE(gameOver->ActiveSelf());
  EXPECT_TRUE(refs.inGameCanvas->IsLive());
  EXPECT_TRUE(gm->ContinueInvincibilty);
}

// The load that follows a continue fails (one dropped request): the retry
// brings the advertisement back, and with it the next death's continue.
TEST_F(ContinueCanvasControlTest, AFailedLoadAfterAContinueIsTriedAgainAndTheNextContinueWorks) {
  StartRun();
  KillPaperPlane();
  Offer();
  ThroughIntro();
  // The advertisement already loaded still shows; the empty fill meets the load that comes after
  // it.
  network.SetFill(0);
  world.GetInput().QueueTap(world.Find("ContinueButton")->Id());
  Tick();
  ASSERT_TRUE(network.FinishShowing());
  Tick();
  ASSERT_TRUE(gm->ContinueInvincibilty);
  RunUntil(Now(), 1.5);  // the next advertisement's load fails
  ASSERT_FALSE(am->RewardedAdLoaded());
  network.SetFill(1);
  // The extra 1.5 s leaves time for the load itself once the retry wait is over.
  RunUntil(Now(), AdsManager::kFirstRetryWait + 1.5f);
  EXPECT_TRUE(am->RewardedAdLoaded()) << "tried again, and loaded";

  KillPaperPlane();
  Offer();
  ThroughIntro();
  world.GetInput().QueueTap(world.Find("ContinueButton")->Id());
  Tick();
  EXPECT_TRUE(network.Showing()) << "the next continue is offered for real";
}

}  // namespace
}  // namespace game
