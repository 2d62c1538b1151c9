// Flying allocates nothing once the run is under way: the flight forces, the
// climb animation, the orbit, the touch control and the halo and trail.
#include <gtest/gtest.h>

#include <string>

#include "support/AllocCounter.h"
#include "support/SceneWorld.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/config/Config.h"
#include "game/scene/PlayerScene.h"
#include "game/scene/SceneBuilder.h"

TEST(FlightAllocation, AlternatingTouchesDuringARunAllocateNothing) {
  support::SceneWorld s;
  ASSERT_TRUE(s.config) << s.error;
  engine::World& world = s.world;
  const game::Config& config = *s.config;
  game::SceneRefs& refs = s.refs;
  world.BeginBuild();
  game::BuildCoreScene(world, config, refs);
  const game::PlayerScene scene = game::BuildPlayerScene(world, config, refs);
  game::FinishCoreScene(world, refs);
  world.EndBuild();
  world.Tick(1.0f / 60);
  world.GetInput().QueueTap(refs.playButton->Object().Id());

  auto fly = [&s](int frames) { s.FlyAlternating(frames); };
  fly(300);  // past the start halo, every list at its size
  const long before = alloc::Allocations();
  fly(600);
  EXPECT_EQ(alloc::Allocations() - before, 0);
  EXPECT_TRUE(refs.gameManager->StartGame);
}
