/*
 * Builds only the core and tower parts of the scene and checks the tower's geometry, its object
 * pools and its endless slide. The chunks carry the anchors, the pooler hands out obstacles, and
 * the tests put the two together and measure the result against the tower_layout constants. Chunks
 * and pools are reached through the static instances that the build sets up, so the helpers work
 * only after SetUp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/scene/TowerScene.h"
#include "game/tower/CylinderMove.h"
#include "game/tower/CylinderSpawner.h"
#include "game/tower/Mine.h"
#include "game/tower/MineDestroyer.h"
#include "game/tower/MineProximity.h"
#include "game/tower/ObjectPooler.h"
#include "game/tower/ObstacleExplosions.h"
#include "game/tower/ObstacleParticleDisabler.h"
#include "game/tower/ObstacleSelfRotate.h"
#include "game/tower/PlacementTables.h"
#include "game/tower/StageProgression.h"

namespace game {
namespace {

namespace layout = tower_layout;
namespace pl = placement;
using engine::GameObject;
using engine::Vec3;

// Distance from the vertical axis, with height ignored: (3, 50, 4) gives 5. It equals the distance
// from the tower's middle only because the tower centre stands at the origin.
float Radius(Vec3 p) {
  return std::sqrt(p.x * p.x + p.z * p.z);
}

class TowerSceneTest : public ::testing::Test {
 protected:
  engine::MemorySettingsStore store;
  engine::World world;
  SceneRefs refs;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    world.services.settings = &store;
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    // The order matters: the core fills refs, the tower and the finishing step take it, and the
    // first tick comes only after EndBuild has closed the build.
    world.BeginBuild();
    BuildCoreScene(world, *config, refs);
    BuildTowerScene(world, *config, refs);
    FinishCoreScene(world, refs);
    world.EndBuild();
    world.Tick(1.0f / 60);
  }

  // The index is the place in CylinderArray and not the order by height, which changes as chunks
  // are restacked. There is no range check, so i must be below the array's size.
  CylinderMove& Chunk(int i) {
    return *CylinderSpawner::CylinderSpawnerInstance->CylinderArray[size_t(i)]
                ->GetComponent<CylinderMove>();
  }
  ObjectPooler& Pooler() { return *ObjectPooler::Instance; }

  // The world-space radial extent of an object's mesh.
  static std::pair<float, float> RadialSpan(const GameObject& o) {
    const auto* r = o.GetComponent<engine::Renderer>();
    float lo = 1e9f, hi = 0;
    // Measures vertices only. The middle of a flat face can lie closer to the axis than its
    // corners, so the low value is that of the nearest vertex. The object must have a renderer
    // with a mesh.
    for (const Vec3& p : r->mesh->positions) {
      const float d = Radius(o.TransformPoint(p));
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    return {lo, hi};
  }
  // Whether a world point lies in an object's box volume.
  static bool InBox(const GameObject& o, const engine::BoxCollider& box, Vec3 world) {
    // The point is carried into the object's own space, where the box is aligned with the axes, so
    // rotation and scale need no special care. A box 2 wide then holds every x from -1 to 1 around
    // its centre, borders included.
    const Vec3 local = Vec3(glm::inverse(o.LocalToWorld()) * engine::Vec4(world, 1)) - box.center;
    return std::abs(local.x) <= box.size.x * 0.5f && std::abs(local.y) <= box.size.y * 0.5f &&
           std::abs(local.z) <= box.size.z * 0.5f;
  }
};

TEST_F(TowerSceneTest, ThreeChunksStandAtTheirHomeHeightsAroundTheTowerCentre) {
  GameObject* centre = world.Find("Cylinder");
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->Position(), Vec3(0));
  // Fatal, because Chunk(i) below indexes this array without a check.
  ASSERT_EQ(CylinderSpawner::CylinderSpawnerInstance->CylinderArray.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    CylinderMove& m = Chunk(i);
    const GameObject& chunk = m.Object();
    const std::string name = "Chunk" + std::to_string(i + 1);
    EXPECT_EQ(chunk.Name(), name);
    EXPECT_EQ(chunk.Tag(), name);
    EXPECT_EQ(chunk.Parent(), centre);
    EXPECT_NEAR(chunk.Position().y, CylinderMove::kHomeHeights[size_t(i)], 1e-4f);
    ASSERT_NE(m.ChunkRenderer, nullptr);
    EXPECT_EQ(&m.ChunkRenderer->Object(), &chunk);
    const engine::Bounds& b = m.ChunkRenderer->mesh->bounds;
    EXPECT_NEAR(b.max.y - b.min.y, 46.0f, 1e-3f);
    EXPECT_NEAR(b.min.x, -layout::kTowerRadius, 0.2f);  // bands stand a little proud
    EXPECT_EQ(m.StageSlider, StageProgression::SPInstance->StageSlider);
    // The five chances add up to 100: 40 + 54 + 2 + 2 + 2. Whoever changes one has to take the
    // difference from another to keep that sum.
    EXPECT_EQ(m.CollectibleChances, (std::vector<int>{40, 54, 2, 2, 2}));
  }
}

TEST_F(TowerSceneTest, AnchorsAreNamedChildrenOnTheSurfaceAndTheFlightRing) {
  CylinderMove& m = Chunk(0);
  ASSERT_EQ(m.ObstaclePoints.size(), 12u);
  ASSERT_EQ(m.BladePoints.size(), 3u);
  ASSERT_EQ(m.CollectibleSpawnPoints.size(), 12u);
  const Vec3 base = m.Object().Position();
  // Twelve seats make four rows of three. Whole-number division gives the row, so seat 7 is in row
  // 2 and seat 11 in row 3.
  for (int s = 0; s < 12; ++s) {
    const GameObject& seat = *m.ObstaclePoints[size_t(s)];
    EXPECT_EQ(seat.Name(), "Seat" + std::to_string(s));
    EXPECT_EQ(seat.Parent(), &m.Object());
    EXPECT_NEAR(Radius(seat.Position()), layout::kTowerRadius, 1e-4f);
    EXPECT_NEAR(seat.Position().y - base.y, layout::SeatHeight(s), 1e-4f);
    // Rows from the bottom, three seats a row.
    EXPECT_NEAR(layout::SeatHeight(s), layout::kSeatRowHeights[size_t(s / 3)], 0);
    // The seat's up points straight out of the tower, its forward up the tower.
    const Vec3 out = glm::normalize(Vec3(seat.Position().x, 0, seat.Position().z));
    // For unit vectors a dot product above 0.9999 allows a tilt of less than one degree. Obstacles
    // take over the seat's rotation, so a tilted seat would tilt whatever stands on it.
    EXPECT_GT(glm::dot(seat.Up(), out), 0.9999f) << s;
    EXPECT_GT(seat.Forward().y, 0.9999f) << s;
  }
  for (int s = 0; s < 3; ++s) {
    const GameObject& seat = *m.BladePoints[size_t(s)];
    EXPECT_EQ(seat.Name(), "BladeSeat" + std::to_string(s));
    // Blade seats lie on the tower's axis and not on its surface, because what is spawned there
    // reaches outwards from the middle.
    EXPECT_NEAR(Radius(seat.Position()), 0, 1e-4f);
  }
  for (int p = 0; p < 12; ++p) {
    const GameObject& point = *m.CollectibleSpawnPoints[size_t(p)];
    EXPECT_EQ(point.Name(), "Point" + std::to_string(p));
    EXPECT_NEAR(Radius(point.Position()), layout::kFlightRadius, 1e-4f);
  }
}

TEST_F(TowerSceneTest, EveryKindThePlacementUsesHasAPoolForThreeChunks) {
  // The smallest number of copies each tag must have. Larger pools pass, smaller ones fail.
  std::map<std::string, int> need;
  for (auto t : pl::kStaticObjects) need[std::string(t)] = 12;
  for (auto t : pl::kDynamicObjects) need[std::string(t)] = 12;
  for (auto t : pl::kArchObjects) need[std::string(t)] = 6;
  for (auto t : {pl::kRotatingBlade, pl::kRotatingDoubleBlade}) need[std::string(t)] = 6;
  for (auto t : {pl::kStaticPoleDonut, pl::kDynamicPoleDonut}) need[std::string(t)] = 3;
  // Three chunks with twelve points each make 36, so one of these kinds could fill every point at
  // once without running out.
  for (auto t : {"EmptyCollectible", "Crystals", "Mines", "VerticalMines"}) need[t] = 36;
  for (auto t : {"Magnets", "Shields", "Lightning"}) need[t] = 3;
  need["ObstacleParticle"] = 1;
  need["MineExplosion"] = 1;  // the blasts
  for (const auto& [tag, n] : need) {
    auto it = Pooler().PoolDictionary.find(tag);
    ASSERT_NE(it, Pooler().PoolDictionary.end()) << tag;
    EXPECT_GE(int(it->second.Count()), n) << tag;
  }
  // Every needed tag was found above, so equal sizes also prove that no pool exists outside this
  // list.
  EXPECT_EQ(Pooler().PoolDictionary.size(), need.size());
  EXPECT_FALSE(engine::Log::HasErrors());
}

// Goes through every copy in every pool and sorts it by kind. The special kinds are handled first
// and leave the loop early, because each breaks a rule that the general checks at the end rely on:
// markers have no renderer, and a mine's own collider is solid.
TEST_F(TowerSceneTest, PooledCopiesCarryTheirTagsLooksAndTriggerVolumes) {
  const auto& palette = GameManager::ManagerInstance->Colors;
  size_t obstacles = 0;
  for (const auto& [tag, queue] : Pooler().PoolDictionary) {
    for (size_t i = 0; i < queue.Count(); ++i) {
      const GameObject& o = *queue.At(i);
      SCOPED_TRACE(tag);
      const auto* r = o.GetComponent<engine::Renderer>();
      if (tag == "EmptyCollectible") {
        EXPECT_EQ(r, nullptr);  // an invisible marker
        continue;
      }
      ASSERT_NE(r, nullptr);
      ASSERT_NE(r->mesh, nullptr);
      ASSERT_NE(r->sharedMaterial, nullptr);
      if (tag == "ObstacleParticle") {
        EXPECT_EQ(o.Tag(), "ObstacleParticle");
        EXPECT_NE(o.GetComponent<engine::ParticleSystem>(), nullptr);
        EXPECT_NE(o.GetComponent<ObstacleParticleDisabler>(), nullptr);  // it goes idle again
        continue;
      }
      const auto* c = o.GetComponent<engine::Collider>();
      ASSERT_NE(c, nullptr);
      if (o.CompareTag("Mine")) {
        // A solid body that sets it off, a wider trigger that lights its fuse, its lamp.
        EXPECT_FALSE(c->isTrigger);
        EXPECT_NE(o.GetComponent<class Mine>(), nullptr);
        // Fatal, since the children are then read by position: the proximity trigger must come
        // first and the lamp second.
        ASSERT_EQ(o.Children().size(), 2u);
        const GameObject& near = *o.Children()[0];
        EXPECT_EQ(near.Name(), "MineProximity");
        EXPECT_TRUE(near.GetComponent<engine::SphereCollider>()->isTrigger);
        ASSERT_NE(near.GetComponent<MineProximity>(), nullptr);
        // The name held by the trigger has to match the tag of the blast pool, or the explosion
        // could not be looked up.
        EXPECT_EQ(near.GetComponent<MineProximity>()->MineExplosion.name, "MineExplosion");
        EXPECT_EQ(o.Children()[1]->Name(), "MineLight");
        continue;
      }
      if (tag == "MineExplosion") {
        // The fatal volume on a kinematic body, the wider clearing one on a child.
        EXPECT_EQ(o.Tag(), "MineExplosion");
        EXPECT_TRUE(c->isTrigger);
        ASSERT_NE(o.GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_TRUE(o.GetComponent<engine::Rigidbody>()->isKinematic);
        EXPECT_NE(o.GetComponent<MineDestroyer>(), nullptr);
        // Found by its tag and not by position, so the blast may have other children in any order.
        const GameObject* clear = nullptr;
        for (const GameObject* child : o.Children())
          if (child->CompareTag("MineObstacle")) clear = child;
        ASSERT_NE(clear, nullptr);
        EXPECT_GT(clear->GetComponent<engine::SphereCollider>()->radius,
                  o.GetComponent<engine::SphereCollider>()->radius);
        continue;
      }
      EXPECT_TRUE(c->isTrigger);
      if (o.CompareTag("Obstacle")) {
        ++obstacles;
        // Compares pointers: an obstacle must share one of the palette's own materials. A copy
        // with the same colour fails.
        EXPECT_NE(std::find(palette.begin(), palette.end(), r->sharedMaterial), palette.end());
      } else {
        const std::set<std::string> pickupTags = {"Crystal", "Magnet", "Shield", "Lightning"};
        EXPECT_TRUE(pickupTags.count(o.Tag())) << o.Tag();
      }
    }
  }
  // An obstacle copy that is missing from the pooler's renderer list, or entered twice, shifts
  // this count. Mines and blasts have left the loop before the counter and are not part of it.
  EXPECT_EQ(obstacles, Pooler().ObstacleRenderers.size());
}

// One copy stands for its whole pool here. Each check compares two truth values, so it fails both
// when a component is missing and when it sits on a kind that should not have it.
TEST_F(TowerSceneTest, ObstaclesScoreThemselvesAndTheMovingKindsAndBladesSpinWithTrails) {
  namespace pl = placement;
  std::set<std::string> spinning(pl::kDynamicObjects.begin(), pl::kDynamicObjects.end());
  for (auto t : {pl::kDynamicPoleDonut, pl::kRotatingBlade, pl::kRotatingDoubleBlade}) spinning.emplace(t);
  // These kinds need a second trail; every other spinning kind must leave MWTDouble null.
  const std::set<std::string> twoTrails = {"DynamicBladeSmall", "DynamicBladeMedium", "DynamicBladeLarge",
                                           std::string(pl::kRotatingDoubleBlade)};
  for (const auto& [tag, queue] : Pooler().PoolDictionary) {
    SCOPED_TRACE(tag);
    const GameObject& o = *queue.At(0);
    const auto* scored = o.GetComponent<ObstacleExplosions>();
    EXPECT_EQ(scored != nullptr, o.CompareTag("Obstacle"));
    if (scored) {
      EXPECT_EQ(scored->ObstacleRenderer, o.GetComponent<engine::Renderer>());
    }
    const auto* spin = o.GetComponent<ObstacleSelfRotate>();
    EXPECT_EQ(spin != nullptr, spinning.count(tag) == 1);
    // Kinds that stand still have no trails to look at.
    if (!spin) continue;
    ASSERT_NE(spin->MWT, nullptr);
    EXPECT_FALSE(spin->MWT->emitting);  // dark in the pool
    EXPECT_EQ(spin->MWTDouble != nullptr, twoTrails.count(tag) == 1);
  }
}

// Spawns each kind at a real anchor and checks that it leaves no gap at the tower wall and cannot
// be flown around on the outside.
TEST_F(TowerSceneTest, ObstaclesStandOnTheTowerAndReachAcrossTheFlightRing) {
  CylinderMove& m = Chunk(0);
  GameObject& chunk = m.Object();
  std::vector<std::string_view> seatKinds(pl::kStaticObjects.begin(), pl::kStaticObjects.end());
  seatKinds.insert(seatKinds.end(), pl::kDynamicObjects.begin(), pl::kDynamicObjects.end());
  seatKinds.push_back(pl::kStaticPoleDonut);
  seatKinds.push_back(pl::kDynamicPoleDonut);
  int seat = 0;
  for (std::string_view kind : seatKinds) {
    SCOPED_TRACE(std::string(kind));
    // Wraps around after twelve, so a thirteenth kind uses seat 0 again. That works because each
    // obstacle is switched off before the next one is spawned.
    GameObject* s = m.ObstaclePoints[size_t(seat++ % 12)];
    GameObject* o = Pooler().SpawnObstacleFromPool(kind, s->Position(), s->Rotation(), &chunk);
    ASSERT_NE(o, nullptr);
    const auto [lo, hi] = RadialSpan(*o);
    // The inner edge may sink into the tower but may stand off it by less than 0.3. The outer edge
    // gets a band around kObstacleReach, as the shapes do not all end at the same distance.
    EXPECT_LT(lo, layout::kTowerRadius + 0.3f);
    EXPECT_GT(hi, layout::kObstacleReach - 0.5f);
    EXPECT_LT(hi, layout::kObstacleReach + 0.8f);
    // The volume takes in the flight ring just outside the seat.
    const Vec3 out = glm::normalize(Vec3(s->Position().x, 0, s->Position().z));
    const Vec3 onRing = out * layout::kFlightRadius + Vec3(0, s->Position().y, 0);
    // Kinds with another collider shape skip this check, because InBox understands boxes only.
    if (const auto* box = o->GetComponent<engine::BoxCollider>()) {
      EXPECT_TRUE(InBox(*o, *box, onRing));
    }
    o->SetActive(false);
  }
  for (std::string_view kind : {pl::kRotatingBlade, pl::kRotatingDoubleBlade}) {
    GameObject* s = m.BladePoints[1];
    GameObject* o = Pooler().SpawnObstacleFromPool(kind, s->Position(), s->Rotation(), &chunk);
    ASSERT_NE(o, nullptr);
    const auto [lo, hi] = RadialSpan(*o);
    EXPECT_LT(lo, layout::kTowerRadius);
    EXPECT_NEAR(hi, layout::kObstacleReach, 0.05f) << kind;
    // The blade's arm points along its forward direction, so this is the spot where the arm
    // crosses the flight ring.
    const Vec3 arm = o->Position() + o->Forward() * layout::kFlightRadius;
    bool hit = false;
    // A blade can carry more than one box, so all its components are searched and one hit is
    // enough.
    for (const auto& c : o->Components())
      if (auto* box = dynamic_cast<engine::BoxCollider*>(c.get())) hit |= InBox(*o, *box, arm);
    EXPECT_TRUE(hit) << kind;
    o->SetActive(false);
  }
}

TEST_F(TowerSceneTest, ArchVolumesMeetTheFlightRingWhereTheBandIs) {
  CylinderMove& m = Chunk(0);
  GameObject* seat = m.BladePoints[0];
  struct Arch {
    std::string_view tag;
    float sweep;
    float side;  // +1 towards +x, -1 reversed
  };
  // The last tag is written Arch9Reversed although it sweeps 90 degrees. The pool is looked up by
  // this exact text, so the spelling has to stay in step with the placement tables.
  const Arch arches[] = {{"Arch25", 25, 1},          {"Arch35", 35, 1},
                         {"Arch45", 45, 1},          {"Arch65", 65, 1},
                         {"Arch90", 90, 1},          {"Arch25Reversed", 25, -1},
                         {"Arch35Reversed", 35, -1}, {"Arch45Reversed", 45, -1},
                         {"Arch65Reversed", 65, -1}, {"Arch9Reversed", 90, -1}};
  for (const Arch& a : arches) {
    SCOPED_TRACE(std::string(a.tag));
    GameObject* o =
        Pooler().SpawnObstacleFromPool(a.tag, seat->Position(), seat->Rotation(), &m.Object());
    ASSERT_NE(o, nullptr);
    const auto* box = o->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Angles start at the arch's own +z and turn towards +x, or towards -x for side -1. With 90
    // degrees the point is (R, 0, 0) for a normal arch and (-R, 0, 0) for a reversed one, R being
    // the flight radius.
    auto ringAt = [&](float deg) {
      const float rad = glm::radians(deg * a.side);
      return o->TransformPoint(Vec3(std::sin(rad), 0, std::cos(rad)) * layout::kFlightRadius);
    };
    // Four probes pin down both ends. For a sweep of 25 degrees the points at 12.5 and 24 must be
    // inside and those at 28 and -3 outside, so neither end may be off by more than a few degrees.
    EXPECT_TRUE(InBox(*o, *box, ringAt(a.sweep * 0.5f)));
    EXPECT_TRUE(InBox(*o, *box, ringAt(a.sweep - 1)));
    EXPECT_FALSE(InBox(*o, *box, ringAt(a.sweep + 3)));
    EXPECT_FALSE(InBox(*o, *box, ringAt(-3)));
    const auto [lo, hi] = RadialSpan(*o);
    EXPECT_NEAR(lo, layout::kTowerRadius, 0.05f);
    EXPECT_NEAR(hi, layout::kObstacleReach, 0.05f);
    o->SetActive(false);
  }
}

TEST_F(TowerSceneTest, InTheMenuTheTowerSlidesRestacksAndIsRefilled) {
  // Collects the active children that were placed on a chunk. The fixed anchors are left out by
  // the start of their names and the invisible markers by their tag, since both would hide whether
  // the visible content changed.
  auto contents = [](CylinderMove& m) {
    std::set<GameObject*> s;
    for (GameObject* c : m.Object().Children())
      if (c->ActiveSelf() && c->Name().rfind("Seat", 0) != 0 &&
          c->Name().rfind("BladeSeat", 0) != 0 && c->Name().rfind("Point", 0) != 0 &&
          !c->CompareTag("EmptyCollectible"))
        s.insert(c);
    return s;
  };
  const std::set<GameObject*> first = contents(Chunk(0));
  ASSERT_FALSE(first.empty());
  int restacks = 0;
  int lastK = CylinderSpawner::CylinderSpawnerInstance->k;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    world.Tick(1.0f / 60);
    const int k = CylinderSpawner::CylinderSpawnerInstance->k;
    // Adds 1 for each frame in which k differs from the frame before, so it counts changes and
    // does not depend on the values k takes.
    restacks += k != lastK;
    lastK = k;
  }
  // A minute at 10 m/s is 600 m of tower, thirteen chunk heights.
  EXPECT_GE(restacks, 12);
  std::vector<float> heights;
  for (int i = 0; i < 3; ++i) heights.push_back(Chunk(i).Object().Position().y);
  // Sorted because the chunks have changed places many times and their array order no longer tells
  // which is lowest.
  std::sort(heights.begin(), heights.end());
  // The narrow tolerance after a minute of restacking shows that small errors do not build up into
  // gaps or overlaps.
  EXPECT_NEAR(heights[1] - heights[0], 46.0f, 0.01f);
  EXPECT_NEAR(heights[2] - heights[1], 46.0f, 0.01f);
  EXPECT_GT(heights[0], CylinderMove::kRecycleHeight);
  const std::set<GameObject*> later = contents(Chunk(0));
  EXPECT_FALSE(later.empty());
  // The sets hold pointers to pooled objects, so the refilled chunk must hold a different
  // selection and not just the same objects moved.
  EXPECT_NE(later, first);
  EXPECT_EQ(StageProgression::SPInstance->StageSlider->Value(), 0);  // the menu feeds nothing
  EXPECT_FALSE(engine::Log::HasErrors());
}

}  // namespace
}  // namespace game
