/*
 * Steps a world past kLife to check that a burst switches itself off and that each activation
 * restarts its countdown.
 */
#include "game/tower/ObstacleParticleDisabler.h"

#include "ShortLivedFixture.h"

namespace game {
namespace {

using ObstacleParticleDisablerTest = ShortLivedFixture;

TEST_F(ObstacleParticleDisablerTest, ABurstGoesIdleHalfASecondAfterEachTimeItGoesOff) {
  engine::GameObject& burst = Thing("ObstacleParticle");
  burst.AddComponent<ObstacleParticleDisabler>();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    burst.SetActive(true);
    // The 0.05 s margin is three frames, so rounding to whole frames cannot cross the deadline.
    RunFor(ObstacleParticleDisabler::kLife - 0.05);
    EXPECT_TRUE(burst.ActiveSelf());
    RunFor(0.1);
    EXPECT_FALSE(burst.ActiveSelf());
    RunFor(1);
  }
}

TEST_F(ObstacleParticleDisablerTest, ABurstHandedOutAgainStartsItsHalfSecondAfresh) {
  engine::GameObject& burst = Thing("ObstacleParticle");
  burst.AddComponent<ObstacleParticleDisabler>();
  RunFor(0.3);
  // No tick runs between the two calls, so the restart must come from the activation itself.
  burst.SetActive(false);
  burst.SetActive(true);
  RunFor(0.3);  // 0.6 s since the first hand-out, 0.3 s since the second
  EXPECT_TRUE(burst.ActiveSelf());
  RunFor(0.25);
  EXPECT_FALSE(burst.ActiveSelf());
}

}  // namespace
}  // namespace game
