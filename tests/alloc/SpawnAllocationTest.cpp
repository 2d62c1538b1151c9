// Once the pools are built, refilling a tower chunk must not allocate: every
// copy already exists and every list has its room.
#include <gtest/gtest.h>

#include "../../bench/TowerWorld.h"
#include "support/AllocCounter.h"

TEST(SpawnAllocation, RefillingAChunkInAnyTierAllocatesNothing) {
  auto t = bench::MakeTowerWorld();
  ASSERT_EQ(t.chunks.size(), 3u);
  t.gm->ObstacleRestraint = 0;  // every kind in play
  const long before = alloc::Allocations();
  for (int round = 0; round < 20; ++round) {
    for (int tier = 0; tier <= 14; ++tier) {
      t.gm->DifficultyTier = tier;
      t.gm->FirstRun = round % 2 == 0;
      for (game::CylinderMove* chunk : t.chunks) chunk->OnUnseen();
    }
  }
  EXPECT_EQ(alloc::Allocations() - before, 0);
}

TEST(SpawnAllocation, AMinuteOfTheTowerInTheMenuAllocatesNothing) {
  auto t = bench::MakeTowerWorld();
  ASSERT_EQ(t.chunks.size(), 3u);
  const long before = alloc::Allocations();
  for (int i = 0; i < 60 * 60; ++i) t.world->Tick(1.0f / 60);
  EXPECT_EQ(alloc::Allocations() - before, 0);
  // It did slide and refill meanwhile.
  EXPECT_NE(game::CylinderSpawner::CylinderSpawnerInstance->CylinderArray[0]->Position().y, 25.9f);
}

TEST(SpawnAllocation, AMinuteOfSpinningSinkingObstaclesAllocatesNothing) {
  auto t = bench::MakeTowerWorld();
  t.gm->ObstacleRestraint = 0;
  t.world->Tick(1.0f / 60);
  for (int tier : {5, 7}) {
    t.gm->DifficultyTier = tier;
    t.gm->ObstacleRotationSpeed = 1;
    for (game::CylinderMove* chunk : t.chunks) chunk->OnUnseen();
    t.world->Tick(1.0f / 60);
    EXPECT_NE(t.gm->ObstacleRotationSpeed, 1.0f) << "no spinning obstacle was placed";
    for (int i = 0; i < 120; ++i) t.world->Tick(1.0f / 60);  // trails lit and warm
    const long before = alloc::Allocations();
    for (int i = 0; i < 60 * 60; ++i) t.world->Tick(1.0f / 60);
    EXPECT_EQ(alloc::Allocations() - before, 0) << "tier " << tier;
  }
}
