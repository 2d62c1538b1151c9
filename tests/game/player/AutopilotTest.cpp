// The test pilot on the whole scene: it keeps a run alive, and it steers by
// height alone through an obstacle of its own colour and around another.

#include "game/hits/CrystalCollection.h"
#include "game/player/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/scene/Scene.h"
#include "game/tower/ObjectPooler.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

class AutopilotTest : public ::testing::Test {
 protected:
  engine::MemorySettingsStore store;
  engine::RecordingAudioDevice audio;
  engine::World world;
  SceneRefs refs;
  GameManager* gm = nullptr;
  Autopilot* pilot = nullptr;
  engine::GameObject* plane = nullptr;

  void Start(uint64_t seed) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::Random::Seed(seed);
    world.services.settings = &store;
    world.services.audio = &audio;
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    refs = BuildScene(world, *config);
    gm = refs.gameManager;
    world.Tick(kFrame);
    pilot = &world.CreateObject("Autopilot").AddComponent<Autopilot>();
    plane = world.Find("Player");
    world.GetInput().QueueTap(refs.playButton->Object().Id());
    world.Tick(kFrame);
    ASSERT_TRUE(gm->StartGame);
  }
  void Fly(float seconds) {
    for (int i = 0; i < int(seconds * 60) && !gm->Dead; ++i) world.Tick(kFrame);
  }
  // Clears the tower of obstacles, so a test's own obstacle is the only one.
  void ClearObstacles() {
    std::vector<engine::GameObject*> all;
    world.FindAllWithTag("Obstacle", all);
    for (engine::GameObject* o : all) o->SetActive(false);
  }
  // A box on the tower, sliding with it, that meets the plane `ahead` seconds
  // from now at the plane's height plus `rise`.
  engine::GameObject& Ahead(engine::Color colour, float ahead, float rise, engine::Vec3 size) {
    const engine::Vec3 p = plane->Position();
    const float a = std::atan2(p.x, p.z) - glm::radians(gm->PlaneOrbitSpeed) * ahead;
    const float y = p.y + rise + gm->CylinderSpeed * ahead;
    engine::GameObject& o = world.CreateObject("TestObstacle", world.Find("Chunk1"));
    o.SetTag("Obstacle");
    o.SetPosition(engine::Vec3(8 * std::sin(a), y, 8 * std::cos(a)));
    o.SetRotation(engine::EulerDeg(0, glm::degrees(a), 0));
    auto m = std::make_shared<engine::Material>();
    m->baseColor = colour;
    o.AddComponent<engine::Renderer>().sharedMaterial = m;
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return o;
  }
  // Where the plane will pass `ahead` seconds from now, `rise` above its height,
  // in the tower's frame as it is now (the tower slides down meanwhile).
  engine::Vec3 OnPath(float ahead, float rise) const {
    const engine::Vec3 p = plane->Position();
    const float a = std::atan2(p.x, p.z) - glm::radians(gm->PlaneOrbitSpeed) * ahead;
    const float r = std::hypot(p.x, p.z);
    return {r * std::sin(a), p.y + rise + gm->CylinderSpeed * ahead, r * std::cos(a)};
  }
  // Clears the tower of everything the pilot looks at.
  void ClearTower() {
    ClearObstacles();
    std::vector<engine::GameObject*> all;
    for (const char* tag : {"Crystal", "Mine", "Boost", "Magnet", "Shield", "Lightning"}) {
      world.FindAllWithTag(tag, all);
      for (engine::GameObject* o : all) o->SetActive(false);
    }
  }
  engine::GameObject& Crystal(engine::Vec3 at) {
    engine::GameObject* c = ObjectPooler::Instance->SpawnCollectibleFromPool(
        "Crystals", at, engine::Identity(), world.Find("Chunk1"));
    EXPECT_NE(c, nullptr);
    return *c;
  }
  engine::Color Colour(int offset) const {
    const int n = int(gm->Colors.size());
    return gm->Colors[size_t((gm->ColorIndex + offset) % n)]->baseColor;
  }
};

TEST_F(AutopilotTest, ItKeepsARunAliveForAMinute) {
  Start(1);
  Fly(60);
  EXPECT_FALSE(gm->Dead);
  EXPECT_GT(pilot->Flown, 59.5f);
  EXPECT_GT(pilot->Plans, 1000);
}

TEST_F(AutopilotTest, ItFliesIntoAnObstacleOfItsOwnColour) {
  Start(2);
  // Past the start halo, which clears what it touches without a score.
  Fly(2.5f);
  ClearObstacles();
  // Half a metre above its line: worth a small climb.
  engine::GameObject& own = Ahead(Colour(0), 0.8f, 0.5f, engine::Vec3(3, 1.5f, 3));
  const int score = gm->Score;
  Fly(1.5f);
  EXPECT_FALSE(gm->Dead);
  EXPECT_FALSE(own.ActiveSelf());
  EXPECT_GT(gm->Score, score);
}

TEST_F(AutopilotTest, ItClimbsOverAnObstacleOfAnotherColour) {
  Start(3);
  Fly(1);
  ClearObstacles();
  // From half a metre below its line down to eleven below: letting it sink
  // runs into it, and only a climb clears it in time.
  engine::GameObject& other = Ahead(Colour(1), 1.5f, -5.75f, engine::Vec3(3, 10.5f, 3));
  Fly(2.5f);
  EXPECT_FALSE(gm->Dead);
  EXPECT_TRUE(other.ActiveSelf());
}

// Three metres above its line: a climb it makes only for the crystal.
TEST_F(AutopilotTest, ItClimbsForACrystal) {
  Start(4);
  Fly(2.5f);
  ClearTower();
  Fly(0.1f);
  Crystal(OnPath(1.2f, 3.0f));
  const int crystals = gm->TotalCrystalsCollected;
  Fly(2.0f);
  EXPECT_FALSE(gm->Dead);
  EXPECT_EQ(gm->TotalCrystalsCollected, crystals + 1);
}

// The crystal sits in the middle of a box of another colour, 3 m from its
// top and bottom (the collection radius reaches 2 m): flying in for it would
// be a death, so the pilot leaves it. Should the radius brush it in passing,
// it flies out to the plane, and what chimes counts.
TEST_F(AutopilotTest, ItLeavesACrystalThatOnlyADeathWouldReach) {
  Start(5);
  Fly(2.5f);
  ClearTower();
  Fly(0.1f);
  const engine::Vec3 at = OnPath(1.0f, 4.0f);
  Ahead(Colour(1), 1.0f, 4.0f, engine::Vec3(3, 6, 3));
  const auto* crystal = Crystal(at).GetComponent<CrystalCollection>();
  ASSERT_NE(crystal, nullptr);
  const int crystals = gm->TotalCrystalsCollected;
  Fly(2.0f);
  EXPECT_FALSE(gm->Dead);
  EXPECT_EQ(gm->TotalCrystalsCollected, crystals + (crystal->Chimed() ? 1 : 0));
}

// A ring of its own colour above its line, with its gate: it flies through.
TEST_F(AutopilotTest, ItFliesThroughAGateOfItsOwnColour) {
  Start(6);
  Fly(2.5f);
  ClearTower();
  Fly(0.1f);
  engine::GameObject& donut = Ahead(Colour(0), 1.2f, 2.5f, engine::Vec3(0.5f, 0.5f, 0.5f));
  engine::GameObject& gate = world.CreateObject("Boost", &donut);
  gate.SetTag("Boost");
  auto& volume = gate.AddComponent<engine::SphereCollider>();
  volume.isTrigger = true;
  volume.radius = 1.5f;
  Fly(2.0f);
  EXPECT_FALSE(gm->Dead);
  EXPECT_EQ(pilot->Boosts, 1);
  EXPECT_FALSE(gate.ActiveSelf());  // taken
}

}  // namespace
}  // namespace game
