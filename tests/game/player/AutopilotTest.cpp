// The test pilot on the whole scene: it keeps a run alive, and it steers by
// height alone through an obstacle of its own colour and around another.

#include "game/player/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/scene/Scene.h"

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
  Fly(1);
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

}  // namespace
}  // namespace game
