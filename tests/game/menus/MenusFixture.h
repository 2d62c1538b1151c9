#pragma once
// The whole game scene on in-memory and recording services, for the menus:
// the back key, pause, help, credits and links. Taps and the back key go
// through the input queue as a player's would.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/RecordingDevices.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/Scene.h"
#include "support/TestDoubles.h"

namespace game {

class MenusFixture : public ::testing::Test {
 protected:
  engine::MemorySettingsStore store;
  engine::RecordingHaptics haptics;
  engine::RecordingAudioDevice audio;
  engine::RecordingLinks links;
  engine::RecordingApp app;
  std::unique_ptr<engine::World> world;
  SceneRefs refs;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    std::string error;
    auto config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    Launch(*config);
  }

  void Launch(const Config& config) {
    world = std::make_unique<engine::World>();
    world->services.settings = &store;
    world->services.haptics = &haptics;
    world->services.audio = &audio;
    world->services.links = &links;
    world->services.app = &app;
    refs = BuildScene(*world, config);
    Tick();
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Tick(1.0f / 60);
  }

  engine::GameObject& Object(const char* name) {
    engine::GameObject* o = world->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }

  void Tap(const char* name) {
    world->GetInput().QueueTap(Object(name).Id());
    Tick();
  }

  void Back() {
    world->GetInput().QueueBack();
    Tick();
  }

  // Whether a live object of that name is on screen.
  bool Shown(const char* name) const { return world->Find(name) != nullptr; }

  float TimeScale() const { return world->time.timeScale; }

  // Into a run, past the start.
  void StartRun() {
    Tap("PlayButton");
    Tick(10);
  }

  bool Logged(const std::string& text, bool error) const {
    for (const engine::LogLine& l : engine::Log::All())
      if (l.error == error && l.text.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace game
