// Recording a session allocates nothing in play: every touch edge, click and
// checkpoint lands in lists reserved when the recorder was made, a click's
// button path too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/AllocCounter.h"
#include "support/SceneWorld.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/core/GameManager.h"
#include "game/replay/ReplayRecorder.h"
#include "game/scene/PlayerScene.h"
#include "game/scene/ReplayScene.h"
#include "game/scene/SceneBuilder.h"

TEST(ReplayAllocation, RecordingTouchesAndCheckpointsAllocatesNothing) {
  support::SceneWorld s;
  ASSERT_TRUE(s.config) << s.error;
  engine::World& world = s.world;
  const game::Config& config = *s.config;
  game::SceneRefs& refs = s.refs;
  game::ReplayRecorder::NoteSessionStart(world);
  world.BeginBuild();
  game::BuildCoreScene(world, config, refs);
  game::BuildPlayerScene(world, config, refs);
  game::FinishCoreScene(world, refs);
  game::BuildReplayScene(world, refs);
  world.EndBuild();
  world.Tick(1.0f / 60);
  world.GetInput().QueueTap(refs.playButton->Object().Id());

  auto fly = [&s](int frames) { s.FlyAlternating(frames); };
  // Each click is kept by its button's path, built in reserved room: a
  // button clicked before and one clicked for the first time alike.
  engine::GameObject& canvas = world.CreateObject("TestCanvas");
  canvas.AddComponent<engine::Canvas>();
  engine::Button& again = world.CreateObject("AgainButton", &canvas).AddComponent<engine::Button>();
  engine::Button& first = world.CreateObject("FirstButton", &canvas).AddComponent<engine::Button>();
  auto click = [&](engine::Button& b) {
    world.GetInput().QueueTap(b.Object().Id());
    world.Tick(1.0f / 60);
  };
  fly(300);
  click(again);
  game::ReplayRecorder* rec = game::ReplayRecorder::instance;
  ASSERT_TRUE(rec && rec->Recording);
  const long before = alloc::Allocations();
  fly(300);
  click(again);
  click(first);
  fly(300);
  EXPECT_EQ(alloc::Allocations() - before, 0);
  ASSERT_TRUE(rec->Recording);
  const std::optional<game::ReplayFile> f = rec->Snapshot();
  ASSERT_TRUE(f);
  EXPECT_GE(f->events.size(), 60u) << "every edge was recorded";
  EXPECT_GE(f->checkpoints.size(), 30u);
  const auto clicks = std::count_if(f->events.begin(), f->events.end(),
                                    [](const game::ReplayEvent& e) { return e.kind == game::ReplayEvent::Kind::Click; });
  EXPECT_EQ(clicks, 4) << "the start control, one button twice and another once";
  EXPECT_EQ(f->names.size(), 3u);
  EXPECT_TRUE(refs.gameManager->StartGame);
}
