// The run's feedback allocates nothing once built: the speed streaks at the
// normal speed and at a boost's, the stage-up number, the death flash and the
// respawn's "Ready" and "Go!".
#include <gtest/gtest.h>

#include <string>

#include "support/AllocCounter.h"
#include "support/SceneWorld.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/config/Config.h"
#include "game/feel/RunCues.h"
#include "game/feel/SpeedStreaks.h"
#include "game/scene/FeelScene.h"
#include "game/scene/PlayerScene.h"
#include "game/scene/SceneBuilder.h"

TEST(FeelAllocation, StreaksAndCuesThroughARunAllocateNothing) {
  support::SceneWorld s;
  ASSERT_TRUE(s.config) << s.error;
  engine::World& world = s.world;
  const game::Config& config = *s.config;
  game::SceneRefs& refs = s.refs;
  world.BeginBuild();
  game::BuildCoreScene(world, config, refs);
  game::BuildPlayerScene(world, config, refs);
  const game::FeelScene feel = game::BuildFeelScene(world, refs);
  game::FinishCoreScene(world, refs);
  world.EndBuild();
  ASSERT_NE(feel.streaks, nullptr);
  ASSERT_NE(feel.cues, nullptr);
  world.Tick(1.0f / 60);
  world.GetInput().QueueTap(refs.playButton->Object().Id());
  game::GameManager& gm = *refs.gameManager;

  auto fly = [&s](int frames) { s.FlyAlternating(frames); };
  fly(300);
  // Every cue once before counting, so each label has held its longest text.
  gm.Stage += 1;
  fly(120);
  ASSERT_TRUE(gm.StartGame);

  const long before = alloc::Allocations();
  fly(120);  // streaks at 10
  gm.CylinderSpeed = 25;
  gm.PlaneOrbitSpeed = 200;
  fly(120);  // and at 25
  gm.CylinderSpeed = 10;
  gm.PlaneOrbitSpeed = 75;
  gm.Stage += 1;
  fly(100);
  gm.Dead = true;
  fly(40);
  gm.Restart = true;
  fly(30);
  gm.Dead = false;
  gm.Restart = false;
  fly(60);
  EXPECT_EQ(alloc::Allocations() - before, 0);
}
