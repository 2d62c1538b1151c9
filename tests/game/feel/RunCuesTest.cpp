/*
 * Checks the cues a player sees during a run: the flash at a death, the Ready and Go! words around
 * a respawn hold, and the stage word after a stage-up. The tests never call a cue directly; they
 * change the run flags or the stage in gm, tick the world and look at what shows. A cue answers to
 * a change between two frames, so the Tick() between two changes is part of what a test means. The
 * growth curve of the pop is also checked by itself, without a scene.
 */
#include <gtest/gtest.h>

#include "../core/RunCoreFixture.h"
#include "game/feel/RunCues.h"
#include "game/scene/FeelScene.h"

namespace game {
namespace {

class RunCuesTest : public RunCoreFixture {
 protected:
  RunCues* cues = nullptr;

  void SetUp() override {
    RunCoreFixture::SetUp();
    BuildAndStart([this](SceneRefs& r) { cues = BuildFeelScene(world, r).cues; });
    ASSERT_NE(cues, nullptr);
    ASSERT_NE(cues->DeathFlash, nullptr);
    ASSERT_NE(cues->ReadyText, nullptr);
    ASSERT_NE(cues->StageUpText, nullptr);
  }
  // A run under way as the run flow leaves it after the start control.
  void InRun() {
    if (refs.gamePanel) refs.gamePanel->SetActive(true);  // as the start control does
    gm->Demo = false;
    gm->StartGame = true;
    gm->Dead = false;
    gm->Restart = false;
    // Lets the cues see the run under way, so that the next change a test makes counts as a change
    // within a run.
    Tick();
  }
  bool Showing(const engine::Component* c) const { return c->Object().IsLive(); }
};

TEST_F(RunCuesTest, NothingShowsInTheMenu) {
  Tick(30);
  EXPECT_FALSE(Showing(cues->DeathFlash));
  EXPECT_FALSE(Showing(cues->ReadyText));
  EXPECT_FALSE(Showing(cues->StageUpText));
  EXPECT_FALSE(cues->DeathFlash->raycastTarget) << "the flash must not swallow the Retry tap";
}

TEST_F(RunCuesTest, ADeathFlashesTheScreenAndFadesWithinHalfASecond) {
  InRun();
  gm->Dead = true;
  Tick();
  ASSERT_TRUE(Showing(cues->DeathFlash));
  const float first = cues->DeathFlash->color.w;
  EXPECT_GT(first, 0.5f);
  Tick(10);
  EXPECT_LT(cues->DeathFlash->color.w, first);
  Tick(20);
  EXPECT_FALSE(Showing(cues->DeathFlash));
  // Still dead next frame: no second flash.
  Tick();
  EXPECT_FALSE(Showing(cues->DeathFlash));
}

TEST_F(RunCuesTest, TheRespawnHoldSaysReadyAndItsEndSaysGo) {
  InRun();
  gm->Dead = true;
  Tick();
  gm->Restart = true;  // the hold before play
  Tick();
  ASSERT_TRUE(Showing(cues->ReadyText));
  EXPECT_EQ(cues->ReadyText->GetText(), "Ready");
  Tick(30);
  EXPECT_TRUE(Showing(cues->ReadyText));
  EXPECT_NEAR(cues->ReadyText->Object().LocalScale().x, 1, 1e-4f) << "settled after its pop";
  gm->Dead = false;
  gm->Restart = false;
  Tick();
  ASSERT_TRUE(Showing(cues->ReadyText));
  EXPECT_EQ(cues->ReadyText->GetText(), "Go!");
  Tick(20);
  EXPECT_LT(cues->ReadyText->color.w, 0.6f);
  EXPECT_GT(cues->ReadyText->Object().LocalScale().x, 1.2f);
  Tick(30);
  EXPECT_FALSE(Showing(cues->ReadyText));
}

TEST_F(RunCuesTest, AHoldEndedByGoingHomeSaysNoGo) {
  InRun();
  gm->Restart = true;
  Tick();
  ASSERT_TRUE(Showing(cues->ReadyText));
  gm->Restart = false;
  // StartGame falls in the same frame as Restart. That tells going home from the start of play,
  // where StartGame stays up and "Go!" follows.
  gm->StartGame = false;
  Tick();
  EXPECT_FALSE(Showing(cues->ReadyText));
}

TEST_F(RunCuesTest, AStageUpPopsTheNewStageUnderTheBar) {
  InRun();
  gm->Stage += 1;
  Tick();
  ASSERT_TRUE(Showing(cues->StageUpText));
  EXPECT_EQ(cues->StageUpText->GetText(), "Stage " + std::to_string(gm->Stage));
  EXPECT_LT(cues->StageUpText->Object().LocalScale().x, 1);
  // Ten frames after the change the word is past its full size; at frame 50 it is still opaque,
  // and by frame 90 it is gone.
  Tick(9);
  EXPECT_GT(cues->StageUpText->Object().LocalScale().x, 1.05f) << "overshoots";
  Tick(40);
  EXPECT_NEAR(cues->StageUpText->color.w, 1, 1e-4f);
  Tick(40);
  EXPECT_FALSE(Showing(cues->StageUpText));
}

TEST_F(RunCuesTest, AStageLoadedInTheMenuPopsNothing) {
  // No run is under way, so this is not a stage-up. The cue still has to take in the new stage
  // here, or it would pop late once InRun() starts the run.
  gm->Stage = 40;
  Tick();
  EXPECT_FALSE(Showing(cues->StageUpText));
  InRun();
  EXPECT_FALSE(Showing(cues->StageUpText));
}

TEST(RunCuesPop, ThePopGrowsPastItsSizeAndSettles) {
  EXPECT_NEAR(RunCues::PopScale(0), 0.6f, 1e-5f);
  // The peak lies at 60 % of the pop time; the 0.6 in the line above is a size, not a time.
  EXPECT_NEAR(RunCues::PopScale(RunCues::kPopTime * 0.6f), RunCues::kPopOvershoot, 1e-5f);
  EXPECT_NEAR(RunCues::PopScale(RunCues::kPopTime), 1, 1e-5f);
  EXPECT_NEAR(RunCues::PopScale(5), 1, 1e-5f);
}

}  // namespace
}  // namespace game
