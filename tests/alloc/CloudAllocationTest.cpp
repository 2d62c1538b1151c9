// Clouds come and go for as long as the game runs, in the menu too: drifting,
// spawning and going back to the pools must not allocate.
#include <gtest/gtest.h>

#include <string>

#include "support/AllocCounter.h"
#include "support/SceneWorld.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/PlayerScene.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/SkyScene.h"
#include "game/scene/TowerScene.h"
#include "game/tower/ObjectPooler.h"

TEST(CloudAllocation, TwoMinutesOfDriftingCloudsAllocateNothing) {
  support::SceneWorld s;
  ASSERT_TRUE(s.config) << s.error;
  engine::World& world = s.world;
  const game::Config& config = *s.config;
  game::SceneRefs& refs = s.refs;
  world.BeginBuild();
  game::BuildCoreScene(world, config, refs);
  game::BuildTowerScene(world, config, refs);
  game::BuildPlayerScene(world, config, refs);
  game::BuildSkyScene(world);
  game::FinishCoreScene(world, refs);
  world.EndBuild();
  for (int i = 0; i < 60 * 40; ++i) world.Tick(1.0f / 60);  // every pool has come round

  auto live = [&] {
    int n = 0;
    for (const auto& o : world.Objects()) n += o->IsLive() && o->Name().rfind("Clouds ", 0) == 0;
    return n;
  };
  EXPECT_GT(live(), 2);  // clouds are up
  const long before = alloc::Allocations();
  for (int i = 0; i < 60 * 120; ++i) world.Tick(1.0f / 60);
  EXPECT_EQ(alloc::Allocations() - before, 0);
  EXPECT_GT(live(), 2);
}
