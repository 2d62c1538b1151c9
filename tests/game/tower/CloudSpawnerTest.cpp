#include <gtest/gtest.h>

#include "CloudsFixture.h"

namespace game {
namespace {

using CloudSpawnerTest = CloudsFixture;

// Frames are 1/60 s, so "0.1 s and one frame" lands 7 frames after a pause ends.
TEST_F(CloudSpawnerTest, TwoPointsGiveTwoPairsFiveSecondsApartThenTheNextAfterAShortPause) {
  Build(false);
  engine::GameObject& a = world.CreateObject("SpawnA");
  a.SetPosition({-5, 30, 40});
  engine::GameObject& b = world.CreateObject("SpawnB");
  b.SetPosition({5, 35, 40});
  world.BeginBuild();
  auto& spawner = world.CreateObject("CloudSpawner").AddComponent<CloudSpawner>();
  spawner.SpawnPoints = {&a, &b};
  world.EndBuild();
  Tick();  // the spawner's first frame: the routine waits 0.1 s
  EXPECT_EQ(ActiveClouds(), 0);
  EXPECT_EQ(spawner.Pooler, pooler);

  Tick(6);  // 0.1 s
  EXPECT_EQ(ActiveClouds(), 2);
  Tick(299);
  EXPECT_EQ(ActiveClouds(), 2);
  Tick(1);  // 5 s later, the second pair
  EXPECT_EQ(ActiveClouds(), 4);
  Tick(300);  // the last wait ends; then one frame and 0.1 s
  EXPECT_EQ(ActiveClouds(), 4);
  Tick(7);
  EXPECT_EQ(ActiveClouds(), 6);

  // Each pair stands on the first two points, upright.
  int atA = 0, atB = 0;
  for (const auto& [tag, queue] : pooler->PoolDictionary)
    for (size_t i = 0; i < queue.Count(); ++i) {
      const engine::GameObject* c = queue.At(i);
      if (!c->ActiveSelf()) continue;
      atA += c->Position() == a.Position() ? 1 : 0;
      atB += c->Position() == b.Position() ? 1 : 0;
      EXPECT_EQ(c->Rotation(), engine::Identity());
    }
  EXPECT_EQ(atA, 3);
  EXPECT_EQ(atB, 3);
}

TEST_F(CloudSpawnerTest, ASpawnerWithOnePointOrNoPoolsPlacesWhatItCanAndNeverCrashes) {
  Build(false);
  engine::GameObject& a = world.CreateObject("SpawnA");
  world.BeginBuild();
  auto& one = world.CreateObject("One").AddComponent<CloudSpawner>();
  one.SpawnPoints = {&a};
  auto& none = world.CreateObject("None").AddComponent<CloudSpawner>();
  none.SpawnPoints = {&a, &a};
  none.Objects.clear();
  world.EndBuild();
  Tick(20);
  EXPECT_EQ(ActiveClouds(), 1);
}

}  // namespace
}  // namespace game
