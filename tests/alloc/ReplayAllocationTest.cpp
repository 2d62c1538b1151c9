// Recording a session allocates nothing in play: every touch edge, click and
// checkpoint lands in lists reserved when the recorder was made.
#include <gtest/gtest.h>

#include <string>

#include "support/AllocCounter.h"
#include "support/SceneWorld.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/core/GameManager.h"
#include "game/replay/ReplayRecorder.h"
#include "game/scene/PlayerScene.h"
#include "game/scene/ReplayScene.h"
#include "game/scene/SceneBuilder.h"

// Builds the core, player and replay scenes by hand inside one build, taps the play button to
// start a run, then counts allocations over 600 frames of alternating flight. The 300 frames flown
// first bring the scene to its working size.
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
  fly(300);
  game::ReplayRecorder* rec = game::ReplayRecorder::instance;
  ASSERT_TRUE(rec && rec->Recording);
  const long before = alloc::Allocations();
  fly(600);
  EXPECT_EQ(alloc::Allocations() - before, 0);
  // A recorder that had stopped by itself would allocate nothing either, so the zero above only
  // counts if it is still recording.
  ASSERT_TRUE(rec->Recording);
  // Taken after the count is compared, so whatever the snapshot allocates stays outside the
  // measured frames.
  const std::optional<game::ReplayFile> f = rec->Snapshot();
  ASSERT_TRUE(f);
  EXPECT_GE(f->events.size(), 60u) << "every edge was recorded";
  EXPECT_GE(f->checkpoints.size(), 30u);
  EXPECT_TRUE(refs.gameManager->StartGame);
}
