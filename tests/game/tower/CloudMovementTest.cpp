/*
 * Checks how pooled clouds drift and when they return to their pool. Each test builds moving
 * clouds, sets the speed on the shared run state, spawns one in view and compares it after some
 * frames. Clouds out of view are switched off, so speed tests must keep theirs visible.
 */
#include <gtest/gtest.h>

#include "CloudsFixture.h"

namespace game {
namespace {

using CloudMovementTest = CloudsFixture;

TEST_F(CloudMovementTest, DuringABoostCloudsFallAtTenWhateverTheirOwnSpeed) {
  Build(true);
  for (float own : {0.0f, 3.0f, 25.0f}) {
    SCOPED_TRACE(own);
    gm->CloudSpeed = own;
    // Far enough out to stay in view while it sinks up to 35 units, 10 boosted and then 25.
    engine::GameObject* cloud = pooler->SpawnFromPool("Clouds 1", {0, 0, 150}, engine::Identity());
    ASSERT_NE(cloud, nullptr);
    Tick();
    gm->Boost = true;
    EXPECT_NEAR(SinkInOneSecond(*cloud), 10, 1e-3f);
    gm->Boost = false;
    EXPECT_NEAR(SinkInOneSecond(*cloud), own, 1e-3f);
    cloud->SetActive(false);
  }
}

TEST_F(CloudMovementTest, ACloudSinksAlongItsOwnDown) {
  Build(true);
  gm->CloudSpeed = 4;
  // Tipped on its side, its own down points along +x.
  engine::GameObject* cloud =
      pooler->SpawnFromPool("Clouds 2", {0, 0, 50}, engine::EulerDeg(0, 0, 90));
  Tick();
  const engine::Vec3 p = cloud->Position();
  Tick(60);
  const engine::Vec3 moved = cloud->Position() - p;
  EXPECT_NEAR(moved.x, 4, 1e-3f);
  EXPECT_NEAR(moved.y, 0, 1e-3f);
}

TEST_F(CloudMovementTest, ACloudThatLeavesTheViewGoesBackToItsPool) {
  Build(true);
  gm->CloudSpeed = 0;
  ObjectPooler::PoolQueue& queue = pooler->PoolDictionary.at("Clouds 3");
  engine::GameObject* cloud = pooler->SpawnFromPool("Clouds 3", {0, 0, 30}, engine::Identity());
  Tick();  // seen
  EXPECT_TRUE(cloud->ActiveSelf());
  cloud->SetPosition({0, -500, 30});
  Tick();
  EXPECT_FALSE(cloud->ActiveSelf());
  // Round the ring, the same copy is handed out again.
  for (size_t i = 1; i < queue.Count(); ++i) queue.Rotate();
  // The first spawn moved the ring one step and the loop nine more, a full turn of ten.
  EXPECT_EQ(pooler->SpawnFromPool("Clouds 3", {0, 0, 30}, engine::Identity()), cloud);
  EXPECT_TRUE(cloud->ActiveSelf());
}

}  // namespace
}  // namespace game
