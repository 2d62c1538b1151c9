// The whole game's scene over ten thousand frames allocates nothing once it
// is warm: the menu's attract flight, and a run flown by the test pilot with
// crystals flying to the plane, a boost running most of the time, the chunks
// refilling and the stage bar filling and rolling over.
#include <gtest/gtest.h>

#include "../../bench/GameScene.h"
#include "game/core/GameManager.h"
#include "support/AllocCounter.h"

namespace {

constexpr int kWarmFrames = 600;
constexpr int kCountedFrames = 10'000;

TEST(GameSceneAllocation, TenThousandFramesOfTheMenuAllocateNothing) {
  bench::GameScene g;
  ASSERT_TRUE(g.ok);
  for (int i = 0; i < kWarmFrames; ++i) g.Tick();
  const long before = alloc::Allocations();
  for (int i = 0; i < kCountedFrames; ++i) g.Tick();
  EXPECT_EQ(alloc::Allocations() - before, 0);
  EXPECT_FALSE(g.refs.gameManager->StartGame) << "the menu was left";
}

TEST(GameSceneAllocation, TenThousandFramesOfBusyPlayAllocateNothing) {
  bench::GameScene g;
  ASSERT_TRUE(g.ok);
  ASSERT_TRUE(g.StartPlay());
  for (int i = 0; i < kWarmFrames; ++i) g.DriveBusyPlay();
  const int stage = g.refs.gameManager->Stage;
  const long before = alloc::Allocations();
  for (int i = 0; i < kCountedFrames; ++i) g.DriveBusyPlay();
  EXPECT_EQ(alloc::Allocations() - before, 0);
  // It was play all along, and the counted stretch held stage-ups.
  EXPECT_TRUE(g.refs.gameManager->StartGame);
  EXPECT_FALSE(g.refs.gameManager->Dead);
  EXPECT_GT(g.refs.gameManager->Stage, stage);
  EXPECT_GT(g.pilot->Plans, 1000);
}

}  // namespace
