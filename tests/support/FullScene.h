#pragma once
// A test on the whole scene as the front ends build it: the recording sound
// and vibration devices, a fixed clock, the local advertisement network with
// the test's settings, one frame ticked; then play in small steps.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RecordingDevices.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/core/GameManager.h"
#include "game/scene/Scene.h"
#include "game/services/LocalAdNetwork.h"
#include "support/TestDoubles.h"

namespace game {

class FullSceneTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60;

  explicit FullSceneTest(LocalAdSettings ads) : network{ads} {}

  engine::MemorySettingsStore store;
  engine::RecordingAudioDevice audio;
  engine::RecordingHaptics haptics;
  engine::FixedClock deviceClock;
  engine::ClockShift clock{&deviceClock};
  LocalAdNetwork network;
  engine::World world;
  SceneRefs refs;
  GameManager* gm = nullptr;

  // Call from SetUp, under ASSERT_NO_FATAL_FAILURE.
  void BuildWorld(uint64_t seed) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::Random::Seed(seed);
    world.services.settings = &store;
    world.services.audio = &audio;
    world.services.haptics = &haptics;
    world.services.clock = &clock;
    world.services.ads = &network;
    network.Attach(world);
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    refs = BuildScene(world, *config);
    gm = refs.gameManager;
    world.Tick(kStep);
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kStep);
  }
  void Seconds(float s) { Tick(int(s / kStep + 0.5f)); }
  void Tap(const char* name) {
    engine::GameObject* o = world.Find(name);
    ASSERT_NE(o, nullptr) << name;
    world.GetInput().QueueTap(o->Id());
    Tick();
  }
};

}  // namespace game
