// The whole game's scene over ten thousand frames allocates nothing once it
// is warm: the menu's attract flight, and a run flown by the test pilot with
// crystals flying to the plane, a boost running most of the time, the chunks
// refilling and the stage bar filling and rolling over; and opening the shop.
// A death and a respawn do allocate: they create the wreck and the effects,
// the only objects the game makes and destroys instead of pooling.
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

// Opening the shop from a warm menu, the first time and again: the screens
// and their lists were built with the scene.
TEST(GameSceneAllocation, OpeningTheShopAllocatesNothing) {
  bench::GameScene g;
  ASSERT_TRUE(g.ok);
  for (int i = 0; i < kWarmFrames; ++i) g.Tick();
  for (int round = 0; round < 2; ++round) {
    engine::GameObject* shop = g.world->Find("ShopButton");
    ASSERT_NE(shop, nullptr);
    const long before = alloc::Allocations();
    g.world->GetInput().QueueTap(shop->Id());
    for (int i = 0; i < 5; ++i) g.Tick();
    EXPECT_EQ(alloc::Allocations() - before, 0) << "round " << round;
    EXPECT_NE(g.world->Find("PlanePanel"), nullptr) << "the shop did not open";
    engine::GameObject* back = g.world->Find("BackButton");
    ASSERT_NE(back, nullptr);
    g.world->GetInput().QueueTap(back->Id());
    for (int i = 0; i < 120; ++i) g.Tick();
  }
}

}  // namespace
