/*
 * Adds a component to an object one second into a world's life and checks that the object leaves
 * the world, not merely goes inactive.
 */
#include "game/tower/ParticleDestroyer.h"

#include "ShortLivedFixture.h"

namespace game {
namespace {

using ParticleDestroyerTest = ShortLivedFixture;

TEST_F(ParticleDestroyerTest, AnEffectIsGoneTwoSecondsAfterItAppears) {
  RunFor(1);  // not at the world's start
  Thing("Effect").AddComponent<ParticleDestroyer>();
  RunFor(ParticleDestroyer::kLife - 0.05);
  EXPECT_TRUE(Exists("Effect"));
  RunFor(0.1);
  EXPECT_FALSE(Exists("Effect"));
}

}  // namespace
}  // namespace game
