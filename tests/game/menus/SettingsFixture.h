#pragma once
// The run core plus the settings' part of the scene, on an in-memory store
// with recording haptics and sound. Restart() builds a fresh world on the same
// store, as the next launch of the app would.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/RecordingDevices.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/menus/AudioManager.h"
#include "game/menus/UIManager.h"
#include "game/config/Config.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/SettingsScene.h"

namespace game {

class SettingsFixture : public ::testing::Test {
 protected:
  engine::MemorySettingsStore store;
  engine::RecordingHaptics haptics;
  engine::RecordingAudioDevice audio;
  std::unique_ptr<engine::World> world;
  SceneRefs refs;
  GameManager* gm = nullptr;
  AudioManager* am = nullptr;
  UIManager* ui = nullptr;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }

  // Builds the scene and runs its first frame, so both managers have loaded.
  void Launch() {
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    world.reset();
    world = std::make_unique<engine::World>();
    world->services.settings = &store;
    world->services.haptics = &haptics;
    world->services.audio = &audio;
    refs = {};
    world->BeginBuild();
    BuildCoreScene(*world, *config, refs);
    BuildSettingsScene(*world, refs);
    FinishCoreScene(*world, refs);
    world->EndBuild();
    gm = refs.gameManager;
    am = AudioManager::AMInstance;
    ui = world->FindComponent<UIManager>();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(am, nullptr);
    ASSERT_NE(ui, nullptr);
    Tick();
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Tick(1.0f / 60);
  }

  // Taps a button the way the console's `tap` does; the click lands next frame.
  void Tap(const char* name) {
    engine::GameObject* o = world->Find(name);
    ASSERT_NE(o, nullptr) << name;
    world->GetInput().QueueTap(o->Id());
    Tick();
  }

  float Db(const char* parameter) const {
    float db = 1234;
    EXPECT_TRUE(world->Mixer().GetFloat(parameter, db)) << parameter;
    return db;
  }
};

}  // namespace game
