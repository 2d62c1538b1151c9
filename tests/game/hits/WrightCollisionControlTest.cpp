/*
 * Drives the second plane's collision handler with obstacles and tagged objects, and checks what
 * each touch does to the score, the run and the screen. PlayWright starts a run with that plane
 * live and the paper plane inactive, so the touches that follow go to wrightControl. The tests
 * then read the shared run state in gm, the canvases and the recorded haptic pulses.
 */
#include "game/hits/WrightCollisionControl.h"
#include "game/player/Flight.h"

#include <gtest/gtest.h>

#include "HitsFixture.h"

namespace game {
namespace {

using engine::GameObject;

class WrightCollisionControlTest : public HitsFixture {
 protected:
  // The second plane flying, with a stand-in body object so that what its
  // continue leaves alone can be told apart from the plane itself.
  void PlayWright() {
    Play(5);
    // A failed ASSERT leaves only this helper; the calling test would still run on, with body
    // null.
    ASSERT_TRUE(scene.wright->IsLive());
    ASSERT_FALSE(scene.player->ActiveSelf());
    body = &world.CreateObject("WrightBody", scene.wright);
    wrightControl->Player = body;
  }
  GameObject* body = nullptr;
};

TEST_F(WrightCollisionControlTest, ItPicksAndPaintsTheColourAtItsOwnFirstFrame) {
  // Built without starting a run: the renderer and its colour must be in place before play.
  BuildHits(5);
  EXPECT_EQ(wrightControl->GMI, gm);
  ASSERT_NE(wrightControl->PlayerRenderer, nullptr);
  EXPECT_EQ(wrightControl->PlayerRenderer, flight::PlaneLook(*scene.wright));
  EXPECT_EQ(wrightControl->PlayerRenderer->EffectiveMaterial()->baseColor, PlaneColour());
}

TEST_F(WrightCollisionControlTest, ItBreaksItsColourAndDiesOfAnother) {
  PlayWright();
  GameObject& same = Obstacle(PlaneColour());
  Touch(*wrightControl, same);
  EXPECT_FALSE(same.ActiveSelf());
  EXPECT_EQ(gm->Score, 1);
  Touch(*wrightControl, Obstacle(OtherColour()));
  EXPECT_TRUE(gm->Dead);
  EXPECT_FALSE(scene.wright->ActiveSelf());
  EXPECT_TRUE(wm->Rigid->isKinematic);  // its own flight was stopped
  EXPECT_TRUE(scene.gameOverPanel->ActiveSelf());
}

// The one aura hung on the paper plane: the second plane's lightning mode
// struck with nothing to see round it.
TEST_F(WrightCollisionControlTest, ItsLightningShowsTheAuraRoundItself) {
  PlayWright();
  // Taken before the strike, since moving the aura under the plane must not change its size in the
  // world.
  const engine::Vec3 size = hits.lightningAura->LossyScale();
  TouchTag(*wrightControl, "Lightning");
  ASSERT_TRUE(gm->LightningMode);
  EXPECT_TRUE(hits.lightningAura->IsLive());
  EXPECT_EQ(hits.lightningAura->Parent(), scene.wright);
  EXPECT_LT(glm::length(hits.lightningAura->Position() - scene.wright->Position()), 1e-3f);
  EXPECT_LT(glm::length(hits.lightningAura->LossyScale() - size), 1e-4f);
}

TEST_F(WrightCollisionControlTest, ItsContinueKeepsTheStreakPulsesBrieflyAndLeavesTheBodyAlone) {
  // With a rewarded ad reported as loaded, death leads to the continue canvas instead of the
  // game-over panel.
  Seams::rewardedLoaded = [] { return true; };
  PlayWright();
  // Values a reset would visibly change.
  gm->ScoreTierCounter = 5;
  gm->ScoreMultiplier = 2;
  gm->CrystalsCollected = 4;
  gm->InGameText->SetText("Good!");
  Touch(*wrightControl, Obstacle(OtherColour()));
  EXPECT_TRUE(gm->Dead);
  EXPECT_TRUE(hits.continueCanvas->ActiveSelf());
  EXPECT_EQ(gm->ScoreTierCounter, 5);
  EXPECT_EQ(gm->ScoreMultiplier, 2);
  EXPECT_EQ(gm->CrystalsCollected, 4);
  EXPECT_EQ(gm->InGameText->GetText(), "Good!");
  EXPECT_EQ(haptics.pulses, std::vector<int>{5});
  // ActiveSelf reads the object's own flag, so the body can stay active under a hidden plane.
  EXPECT_TRUE(body->ActiveSelf());
  EXPECT_FALSE(scene.wright->ActiveSelf());
}

TEST_F(WrightCollisionControlTest, ItsEndOfARunWritesNoDeadLineAndHidesTheBody) {
  PlayWright();
  TouchTag(*wrightControl, "MineExplosion");
  EXPECT_TRUE(gm->Dead);
  EXPECT_FALSE(LogHas("Dead"));
  EXPECT_FALSE(body->ActiveSelf());
  EXPECT_EQ(haptics.pulses, std::vector<int>{5});
  EXPECT_TRUE(scene.gameOverPanel->ActiveSelf());
  EXPECT_NE(world.Find("WrightRagdoll(Clone)"), nullptr);
}

}  // namespace
}  // namespace game
