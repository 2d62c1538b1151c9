/*
 * Activates a sparks object twice and checks that each activation restarts the particles and that
 * both the object and its particles stop after kLife.
 */
#include "game/tower/StageSparksDisabler.h"

#include "ShortLivedFixture.h"

namespace game {
namespace {

using StageSparksDisablerTest = ShortLivedFixture;

TEST_F(StageSparksDisablerTest, TheSparksPlayForEightSecondsAndComeBackAtTheNextStageUp) {
  engine::GameObject& o = Thing("StageSparks");
  auto& sparks = o.AddComponent<engine::ParticleSystem>();
  // With automatic play off and looping on, the particles neither start nor end by themselves, so
  // both moments must come from the disabler.
  sparks.playOnEnable = false;
  sparks.loop = true;
  auto& disabler = o.AddComponent<StageSparksDisabler>();
  disabler.StageSparks = &sparks;
  o.SetActive(false);
  for (int stage = 0; stage < 2; ++stage) {
    SCOPED_TRACE(stage);
    o.SetActive(true);  // a stage-up
    const double from = world.time.time;
    EXPECT_TRUE(sparks.IsPlaying(world.time.time));
    EXPECT_NEAR(sparks.StartTime(), from, 1e-6);
    RunFor(StageSparksDisabler::kLife - 0.1);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_TRUE(sparks.IsPlaying(world.time.time));
    RunFor(0.2);
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_FALSE(sparks.IsPlaying(world.time.time));
    RunFor(3);
  }
}

}  // namespace
}  // namespace game
