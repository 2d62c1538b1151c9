// Clouds: the spawner's pairs and pauses, the drift and its boost speed, and
// the way back to the pool.
#include <gtest/gtest.h>

#include <string>

#include "TowerFixture.h"
#include "engine/Meshes.h"
#include "engine/Render.h"
#include "game/core/GameManager.h"
#include "game/tower/CloudMovement.h"
#include "game/tower/CloudSpawner.h"
#include "game/tower/ObjectPooler.h"

namespace game {
namespace {

using testing::PlainTemplate;

engine::ObjectTemplate CloudTemplate(const std::string& name) {
  engine::ObjectTemplate t = PlainTemplate(name, "Untagged");
  auto plain = t.build;
  t.build = [plain](engine::World& w) -> engine::GameObject& {
    engine::GameObject& o = plain(w);
    o.AddComponent<CloudMovement>();
    return o;
  };
  return t;
}

class CloudsTest : public ::testing::Test {
 protected:
  engine::World world;
  GameManager* gm = nullptr;
  ObjectPooler* pooler = nullptr;

  // A camera at the origin looking along +z sees the clouds in front of it.
  void Build(bool moving) {
    engine::Log::SetEcho(false);
    world.BeginBuild();
    gm = &world.CreateObject("GameManager").AddComponent<GameManager>();
    engine::GameObject& cam = world.CreateObject("Camera");
    world.mainCamera = &cam.AddComponent<engine::Camera>();
    pooler = &world.CreateObject("ObjectPooler").AddComponent<ObjectPooler>();
    for (const std::string& tag : CloudSpawner().Objects)
      pooler->Pools.push_back(
          {tag, moving ? CloudTemplate(tag) : PlainTemplate(tag, "Untagged"), 10});
    world.EndBuild();
    Tick();
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60);
  }

  int ActiveClouds() const {
    int n = 0;
    for (const auto& [tag, queue] : pooler->PoolDictionary)
      for (size_t i = 0; i < queue.Count(); ++i) n += queue.At(i)->ActiveSelf() ? 1 : 0;
    return n;
  }

  // One second of physics: exactly 50 steps.
  float SinkInOneSecond(engine::GameObject& cloud) {
    const float y = cloud.Position().y;
    Tick(60);
    return y - cloud.Position().y;
  }
};

// Frames are 1/60 s, so "0.1 s and one frame" lands 7 frames after a pause ends.
TEST_F(CloudsTest, TwoPointsGiveTwoPairsFiveSecondsApartThenTheNextAfterAShortPause) {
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

TEST_F(CloudsTest, ASpawnerWithOnePointOrNoPoolsPlacesWhatItCanAndNeverCrashes) {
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

TEST_F(CloudsTest, DuringABoostCloudsFallAtTenWhateverTheirOwnSpeed) {
  Build(true);
  for (float own : {0.0f, 3.0f, 25.0f}) {
    SCOPED_TRACE(own);
    gm->CloudSpeed = own;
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

TEST_F(CloudsTest, ACloudSinksAlongItsOwnDown) {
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

TEST_F(CloudsTest, ACloudThatLeavesTheViewGoesBackToItsPool) {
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
  EXPECT_EQ(pooler->SpawnFromPool("Clouds 3", {0, 0, 30}, engine::Identity()), cloud);
  EXPECT_TRUE(cloud->ActiveSelf());
}

}  // namespace
}  // namespace game
