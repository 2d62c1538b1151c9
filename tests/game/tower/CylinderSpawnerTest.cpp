#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TowerFixture.h"
#include "game/tower/CylinderSpawner.h"

namespace game {
namespace {

using engine::Vec3;
using testing::TowerFixture;

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_LT(glm::length(a - b), 1e-3f) << a.x << " " << a.y << " " << a.z;
}

TEST(CylinderSpawner, RestacksTheChunksInRingOrderOnTopOfTheChunkBelow) {
  TowerFixture t({.chunks = 3});
  t.Start();
  auto& c = t.spawner->CylinderArray;
  EXPECT_EQ(CylinderSpawner::CylinderSpawnerInstance, t.spawner);
  c[0]->SetPosition({0, -64, 0});
  t.spawner->RePosition();  // k = 0: chunk 0 goes above chunk 2
  ExpectNear(c[0]->Position(), {0, 117.9f + 46, 0});
  EXPECT_EQ(t.spawner->k, 1);
  t.spawner->RePosition();  // chunk 1 goes above chunk 0
  ExpectNear(c[1]->Position(), {0, 117.9f + 92, 0});
  t.spawner->RePosition();  // chunk 2 goes above chunk 1
  ExpectNear(c[2]->Position(), {0, 117.9f + 138, 0});
  EXPECT_EQ(t.spawner->k, 0);
}

TEST(CylinderSpawner, ChunkZeroRisesAlongItsOwnUpAndTheOthersAlongTheUpBelowThem) {
  TowerFixture t({.chunks = 3});
  t.Start();
  auto& c = t.spawner->CylinderArray;
  c[0]->SetRotation(engine::EulerDeg(90, 0, 0));  // its up is now +z
  c[2]->SetPosition({1, 2, 3});
  t.spawner->RePosition();
  ExpectNear(c[0]->Position(), Vec3(1, 2, 3) + c[0]->Up() * 46.0f);
  t.spawner->RePosition();  // chunk 1 follows chunk 0's up, not its own
  ExpectNear(c[1]->Position(), c[0]->Position() + c[0]->Up() * 46.0f);
}

TEST(CylinderSpawner, AnIndexOutsideTheArrayDoesNothing) {
  TowerFixture t({.chunks = 3});
  t.Start();
  for (int k : {3, 7, -1}) {
    t.spawner->k = k;
    const Vec3 before = t.spawner->CylinderArray[0]->Position();
    t.spawner->RePosition();
    EXPECT_EQ(t.spawner->k, k);
    EXPECT_EQ(t.spawner->CylinderArray[0]->Position(), before);
  }
}

TEST(CylinderSpawner, AChunkAtTheRecycleHeightMovesTheChunkThatKPointsAt) {
  TowerFixture t({.chunks = 3});
  t.Start();
  t.gm->CylinderSpeed = 0;  // nothing slides; only the restacking moves chunks
  auto& c = t.spawner->CylinderArray;
  c[0]->SetPosition({0, -64, 0});
  t.spawner->k = 1;
  const Vec3 chunk0 = c[0]->Position();
  t.Steps(1);
  // Chunk 1 went above chunk 0, the low chunk stayed and k moved on.
  ExpectNear(c[1]->Position(), chunk0 + Vec3(0, 46, 0));
  ExpectNear(c[0]->Position(), chunk0);
  EXPECT_EQ(t.spawner->k, 2);
  t.Steps(1);  // still low: this time chunk 2 is moved
  ExpectNear(c[2]->Position(), c[1]->Position() + Vec3(0, 46, 0));
  EXPECT_EQ(t.spawner->k, 0);
  t.Steps(1);  // and now the low chunk itself goes on top
  ExpectNear(c[0]->Position(), c[2]->Position() + Vec3(0, 46, 0));
  EXPECT_EQ(t.spawner->k, 1);
  EXPECT_GT(c[0]->Position().y, -64);
}

struct StackCase {
  bool topChunkStepsFirst;
  float speed;
};

void PrintTo(const StackCase& c, std::ostream* os) {
  *os << (c.topChunkStepsFirst ? "top chunk first" : "bottom chunk first") << " at speed "
      << c.speed;
}

class CylinderSpawnerStack : public ::testing::TestWithParam<StackCase> {};

// A joint left a step's slide apart shows the sky through the tower.
TEST_P(CylinderSpawnerStack, TheStackStaysWholeWhicheverOrderTheChunksStepIn) {
  TowerFixture t({.chunks = 3, .topChunkStepsFirst = GetParam().topChunkStepsFirst});
  t.Start();
  t.gm->CylinderSpeed = GetParam().speed;
  int restacks = 0;
  float lowest = t.spawner->CylinderArray[0]->Position().y;
  for (int step = 0; step < 2000; ++step) {
    t.Steps(1);
    std::vector<float> ys;
    for (engine::GameObject* c : t.spawner->CylinderArray) ys.push_back(c->Position().y);
    std::sort(ys.begin(), ys.end());
    if (ys[0] > lowest + 1) ++restacks;  // the bottom chunk went on top
    lowest = ys[0];
    ASSERT_NEAR(ys[1] - ys[0], 46.0f, 0.01f) << "step " << step;
    ASSERT_NEAR(ys[2] - ys[1], 46.0f, 0.01f) << "step " << step;
  }
  EXPECT_GE(restacks, 6);  // every chunk went round at least twice
}

INSTANTIATE_TEST_SUITE_P(Orders, CylinderSpawnerStack,
                         ::testing::Values(StackCase{false, 10}, StackCase{true, 10},
                                           StackCase{false, 25}, StackCase{true, 25}));

}  // namespace
}  // namespace game
