/*
 * Builds the complete scene from the default configuration and checks the cloud layer and the
 * colour switches on the two planes. Every test gets a new world with an in-memory settings store
 * and starts one frame after the build. The cloud tests first look at how the pooled copies hang
 * in the hierarchy, then run a simulated minute and count what the camera sees.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/Scene.h"
#include "game/scene/SkyScene.h"
#include "game/tower/ObjectPooler.h"
#include "game/player/PlayerColorSwitch.h"
#include "game/player/Flight.h"

namespace game {
namespace {

class SkySceneTest : public ::testing::Test {
 protected:
  engine::MemorySettingsStore store;
  engine::World world;
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    // Attached before the build, so whatever reads a setting while the scene is made finds the
    // store.
    world.services.settings = &store;
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    // A fatal failure in SetUp keeps the test body from running, so a missing configuration is
    // never dereferenced.
    ASSERT_TRUE(config) << error;
    BuildScene(world, *config);
    world.Tick(1.0f / 60);
  }
};

TEST_F(SkySceneTest, SevenCloudPoolsHangUnderTheOrbitRig) {
  const ObjectPooler* pooler = ObjectPooler::Instance;
  ASSERT_NE(pooler, nullptr);
  const engine::GameObject* layer = world.Find("CloudLayer");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->Parent(), world.Find("OrbitRig"));
  for (int variant : sky_layout::kCloudVariants) {
    const std::string tag = "Clouds " + std::to_string(variant);
    SCOPED_TRACE(tag);
    ASSERT_TRUE(pooler->PoolDictionary.count(tag));
    const auto& queue = pooler->PoolDictionary.at(tag);
    EXPECT_EQ(queue.Count(), size_t(sky_layout::kCloudCopies));
    for (size_t i = 0; i < queue.Count(); ++i) EXPECT_EQ(queue.At(i)->Parent(), layer);
  }
  EXPECT_FALSE(engine::Log::HasErrors());
}

// The point of the layer: while the camera circles the tower, clouds come
// into its view and stay there long enough to be seen drifting.
TEST_F(SkySceneTest, CloudsDriftThroughTheCirclingCamerasView) {
  int seenFrames = 0, framesWithClouds = 0;
  for (int f = 0; f < 60 * 60; ++f) {
    world.Tick(1.0f / 60);
    int seen = 0;
    for (const auto& o : world.Objects())
      if (o->IsLive() && o->Name().rfind("Clouds ", 0) == 0)
        if (const auto* r = o->GetComponent<engine::Renderer>(); r && r->IsVisible()) ++seen;
    // Adds up clouds and not frames: three clouds visible in one frame count as 3 here and as 1 in
    // framesWithClouds.
    seenFrames += seen;
    framesWithClouds += seen > 0 ? 1 : 0;
  }
  // After the first pair has sunk into view, some cloud is on screen nearly always.
  EXPECT_GT(framesWithClouds, 60 * 50);
  // More than 7200 sightings over 3600 frames means more than two visible clouds on average.
  EXPECT_GT(seenFrames, 60 * 60 * 2);
}

TEST_F(SkySceneTest, BothPlanesCarryTheColourSwitchAndNoPadIsPlaced) {
  for (const char* plane : {"Player", "Wright"}) {
    SCOPED_TRACE(plane);
    engine::GameObject* o = nullptr;
    for (const auto& obj : world.Objects())
      if (obj->Name() == plane) o = obj.get();
    ASSERT_NE(o, nullptr);
    const auto* pads = o->GetComponent<PlayerColorSwitch>();
    ASSERT_NE(pads, nullptr);
    EXPECT_NE(pads->PlayerRenderer, nullptr);
    // The switch must recolour the same renderer that the flight code regards as the plane's look.
    EXPECT_EQ(pads->PlayerRenderer, flight::PlaneLook(*o));
    EXPECT_NE(pads->PlayerPink, nullptr);
  }
  for (const PlayerColorSwitch::Pad& pad : PlayerColorSwitch::kPads)
    EXPECT_EQ(world.FindWithTag(pad.tag), nullptr) << pad.tag;
}

}  // namespace
}  // namespace game
