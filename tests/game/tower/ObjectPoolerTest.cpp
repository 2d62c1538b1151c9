/*
 * Checks how pools of ready-made copies are built and handed out. Each test passes its pools to
 * Build, which sets up a pooler in a fresh world and runs one frame, so hand-outs must come after
 * it. The tests then compare the pointers that the spawn calls return, or read the queues and
 * renderer lists directly. Together they fix the ring order, the reuse of copies that are still
 * active, the parent and pose of a hand-out, and the outcome for unknown, repeated and empty
 * pools.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TowerFixture.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/tower/ObjectPooler.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;
using testing::PlainTemplate;

// Counts the enable and disable calls its object receives.
class Probe final : public engine::Component {
  SKY_COMPONENT(Probe)
 public:
  int enables = 0;
  int disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

engine::ObjectTemplate ProbedTemplate(std::string name) {
  engine::ObjectTemplate t;
  t.name = name;
  // The name is captured by copy because the pooler calls this after the function has returned; a
  // reference to the parameter would dangle by then.
  t.build = [name](engine::World& w) -> GameObject& {
    GameObject& o = w.CreateObject(name);
    o.SetTag("Obstacle");
    o.AddComponent<Probe>();
    return o;
  };
  return t;
}

class ObjectPoolerTest : public ::testing::Test {
 protected:
  engine::World world;
  ObjectPooler* pooler = nullptr;

  void SetUp() override {
    // The log is shared by the whole process, so it is cleared before each test; an error left by
    // an earlier test would satisfy the HasErrors checks below.
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }

  // Builds a pooler with the given pools and runs its first frame.
  void Build(std::vector<ObjectPooler::Pool> pools) {
    world.BeginBuild();
    pooler = &world.CreateObject("ObjectPooler").AddComponent<ObjectPooler>();
    // Filled in before EndBuild and the first tick, so that the pooler has its list when it
    // starts.
    pooler->Pools = std::move(pools);
    world.EndBuild();
    world.Tick(1.0f / 60);
  }
};

TEST_F(ObjectPoolerTest, CopiesAreBuiltInactiveNamedAfterTheirPoolAndSetTheInstance) {
  Build({{"StaticCubeSmall", PlainTemplate("Cube", "Obstacle"), 3}});
  EXPECT_EQ(ObjectPooler::Instance, pooler);
  const ObjectPooler::PoolQueue& q = pooler->PoolDictionary.at("StaticCubeSmall");
  ASSERT_EQ(q.Count(), 3u);
  for (size_t i = 0; i < q.Count(); ++i) {
    // The template is called "Cube", so this name can only come from the pool.
    EXPECT_EQ(q.At(i)->Name(), "StaticCubeSmall");
    EXPECT_FALSE(q.At(i)->ActiveSelf());
    EXPECT_EQ(q.At(i)->Parent(), nullptr);
  }
}

TEST_F(ObjectPoolerTest, APoolOfOneHandsOutTheSameObjectAndASecondHandOutMovesIt) {
  Build({{"Mines", PlainTemplate("Mine", "Mine"), 1}});
  GameObject* first = pooler->SpawnFromPool("Mines", Vec3(1, 2, 3), engine::Identity());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(first->Position(), Vec3(1, 2, 3));
  GameObject* second = pooler->SpawnFromPool("Mines", Vec3(7, 8, 9), engine::Identity());
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->Position(), Vec3(7, 8, 9));
}

// Six hand-outs from three copies: the fourth returns the first copy again, the fifth the second
// and the sixth the third. Nothing is switched off in between, so the second round takes copies
// that are still in use. A caller must not count on keeping a copy for longer than one round of
// its pool.
TEST_F(ObjectPoolerTest, TheRingHandsOutOldestFirstWhetherOrNotStillActive) {
  Build({{"Crystals", PlainTemplate("Crystal", "Crystal"), 3}});
  std::vector<GameObject*> seen;
  for (int i = 0; i < 6; ++i)
    seen.push_back(pooler->SpawnFromPool("Crystals", Vec3(float(i), 0, 0), engine::Identity()));
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
  EXPECT_NE(seen[0], seen[2]);
  EXPECT_EQ(seen[3], seen[0]);
  EXPECT_EQ(seen[4], seen[1]);
  EXPECT_EQ(seen[5], seen[2]);
}

TEST_F(ObjectPoolerTest, HandingOutAnActiveObjectRepositionsItWithoutSwitchingItOff) {
  Build({{"StaticCubeSmall", ProbedTemplate("Cube"), 1}});
  GameObject* o = pooler->SpawnFromPool("StaticCubeSmall", Vec3(1, 0, 0), engine::Identity());
  ASSERT_NE(o, nullptr);
  Probe* probe = o->GetComponent<Probe>();
  // Read after the first hand-out, which switches the copy on itself; only changes made by the
  // second one count.
  const int enables = probe->enables, disables = probe->disables;
  const engine::Quat turned = engine::EulerDeg(0, 90, 0);
  pooler->SpawnFromPool("StaticCubeSmall", Vec3(5, 0, 0), turned);
  EXPECT_EQ(probe->disables, disables);
  EXPECT_EQ(probe->enables, enables);
  EXPECT_TRUE(o->ActiveSelf());
  EXPECT_EQ(o->Position(), Vec3(5, 0, 0));
  // A quaternion and its negative are the same rotation, so the dot product is compared by its
  // absolute value.
  EXPECT_NEAR(std::abs(glm::dot(o->Rotation(), turned)), 1.0f, 1e-6f);
}

TEST_F(ObjectPoolerTest, AnUnknownTagHandsOutNothingAndLeavesEveryQueueAlone) {
  Build({{"A", PlainTemplate("A", "Obstacle"), 2}, {"B", PlainTemplate("B", "Crystal"), 3}});
  std::vector<GameObject*> fronts;
  // Kept in the dictionary's own iteration order. No pool is added before the second loop, so the
  // same index there meets the same queue.
  for (auto& [tag, q] : pooler->PoolDictionary) fronts.push_back(q.Front());
  EXPECT_EQ(pooler->SpawnFromPool("C", Vec3(1), engine::Identity()), nullptr);
  // Tags are matched by case: pool "A" exists, yet "a" finds nothing.
  EXPECT_EQ(pooler->SpawnObstacleFromPool("a", Vec3(1), engine::Identity(), nullptr), nullptr);
  EXPECT_EQ(pooler->SpawnCollectibleFromPool("", Vec3(1), engine::Identity(), nullptr), nullptr);
  EXPECT_EQ(pooler->SpawnObstacleParticleFromPool("ObstacleParticle", Vec3(1), engine::Identity()),
            nullptr);
  size_t i = 0;
  for (auto& [tag, q] : pooler->PoolDictionary) {
    EXPECT_EQ(q.Front(), fronts[i++]) << tag;
    for (size_t k = 0; k < q.Count(); ++k) EXPECT_FALSE(q.At(k)->ActiveSelf());
  }
}

TEST_F(ObjectPoolerTest, ObstacleAndCollectibleHandOutsParentAndKeepTheWorldPose) {
  Build({{"O", PlainTemplate("O", "Obstacle"), 1},
         {"C", PlainTemplate("C", "Crystal"), 1},
         {"P", PlainTemplate("P", "ObstacleParticle"), 1},
         {"S", PlainTemplate("S", "Untagged"), 1}});
  GameObject& chunk = world.CreateObject("Chunk");
  // Moved and turned so that world and local pose differ. Were the position below taken as local
  // to the chunk, the copy would end up at height 90 instead of 40.
  chunk.SetPositionAndRotation(Vec3(0, 50, 0), engine::EulerDeg(0, 45, 0));
  const Vec3 at(3, 40, -2);
  const engine::Quat rot = engine::EulerDeg(10, 20, 30);

  struct Case {
    GameObject* out;
    GameObject* parent;
  };
  const Case cases[] = {
      {pooler->SpawnObstacleFromPool("O", at, rot, &chunk), &chunk},
      {pooler->SpawnCollectibleFromPool("C", at, rot, &chunk), &chunk},
      {pooler->SpawnObstacleParticleFromPool("P", at, rot), nullptr},
      {pooler->SpawnFromPool("S", at, rot), nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.out, nullptr);
    EXPECT_EQ(c.out->Parent(), c.parent) << c.out->Name();
    EXPECT_NEAR(glm::length(c.out->Position() - at), 0.0f, 1e-4f) << c.out->Name();
    EXPECT_NEAR(std::abs(glm::dot(c.out->Rotation(), rot)), 1.0f, 1e-5f) << c.out->Name();
  }
}

TEST_F(ObjectPoolerTest, TheRendererListsHoldExactlyTheObstacleAndParticleCopies) {
  Build({{"StaticCubeSmall", PlainTemplate("a", "Obstacle"), 3},
         {"Crystals", PlainTemplate("b", "Crystal"), 5},
         {"RotatingBlade", PlainTemplate("c", "Obstacle"), 4},
         {"ObstacleParticle", PlainTemplate("d", "ObstacleParticle"), 2},
         {"Mines", PlainTemplate("e", "Mine"), 6}});
  // The cubes and blades make 3 + 4 = 7; crystals and mines are in neither list. Copies are sorted
  // by their object's tag, so a template with another tag would drop out of the obstacle list.
  ASSERT_EQ(pooler->ObstacleRenderers.size(), 7u);
  for (engine::Renderer* r : pooler->ObstacleRenderers) EXPECT_EQ(r->Object().Tag(), "Obstacle");
  // In creation order: the cube pool, then the blades.
  EXPECT_EQ(pooler->ObstacleRenderers.front()->Object().Name(), "StaticCubeSmall");
  EXPECT_EQ(pooler->ObstacleRenderers.back()->Object().Name(), "RotatingBlade");
  ASSERT_EQ(pooler->ObstacleParticleRenderers.size(), 2u);
  for (engine::Renderer* r : pooler->ObstacleParticleRenderers)
    EXPECT_EQ(r->Object().Tag(), "ObstacleParticle");
}

// The build ends at the repeated tag and does not just skip that pool, so "C" is never made
// although its own tag is new. The first "A" keeps its 2 copies. The renderer list holds 2 + 3 =
// 5, so the second "A" added nothing to it either.
TEST_F(ObjectPoolerTest, ASecondPoolWithATagAlreadyBuiltStopsTheBuildThere) {
  Build({{"A", PlainTemplate("a", "Obstacle"), 2},
         {"B", PlainTemplate("b", "Obstacle"), 3},
         {"A", PlainTemplate("a2", "Obstacle"), 4},
         {"C", PlainTemplate("c", "Obstacle"), 5}});
  EXPECT_EQ(pooler->PoolDictionary.size(), 2u);
  EXPECT_EQ(pooler->PoolDictionary.at("A").Count(), 2u);
  EXPECT_EQ(pooler->PoolDictionary.at("B").Count(), 3u);
  EXPECT_EQ(pooler->PoolDictionary.count("C"), 0u);
  EXPECT_EQ(pooler->ObstacleRenderers.size(), 5u);
  EXPECT_EQ(pooler->SpawnFromPool("C", Vec3(0), engine::Identity()), nullptr);
  EXPECT_TRUE(engine::Log::HasErrors());
}

// A pool can end up without copies in two ways: a size of 0, or a template with nothing to build
// from, even when 3 copies are asked for. Both answer a hand-out with null, just as an unknown tag
// does, so callers need a single check.
TEST_F(ObjectPoolerTest, APoolWithoutCopiesHandsOutNothing) {
  Build(
      {{"Empty", PlainTemplate("e", "Obstacle"), 0}, {"NoTemplate", engine::ObjectTemplate{}, 3}});
  EXPECT_EQ(pooler->SpawnFromPool("Empty", Vec3(0), engine::Identity()), nullptr);
  EXPECT_EQ(pooler->SpawnFromPool("NoTemplate", Vec3(0), engine::Identity()), nullptr);
  EXPECT_TRUE(engine::Log::HasErrors());  // the missing template is reported
}

}  // namespace
}  // namespace game
