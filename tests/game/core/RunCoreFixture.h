#pragma once
// A world holding just the run core's part of the scene, with an in-memory
// settings store, ticked at 60 frames per second.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/Seams.h"
#include "game/core/GameManager.h"
#include "game/config/Config.h"
#include "game/scene/SceneBuilder.h"

namespace game {

inline constexpr float kFrame = 1.0f / 60;
// A timed step lands on the first frame at or after its due time.
inline constexpr double kSlack = 1e-5;

class RunCoreFixture : public ::testing::Test {
 protected:
  engine::MemorySettingsStore store;
  // Declared before the world so it outlives it: the world's sources still
  // call their device while it is torn down. Fixtures that want sound put it in
  // world.services.audio.
  engine::RecordingAudioDevice audio;
  engine::World world;
  SceneRefs refs;
  GameManager* gm = nullptr;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    world.services.settings = &store;
  }
  void TearDown() override {
    Seams::Reset();
  }

  // Builds the core scene; `extra` runs between the core builder and the
  // finishing step, where other subsystems' builders would run.
  void Build(const std::function<void(SceneRefs&)>& extra = {}) {
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    world.BeginBuild();
    BuildCoreScene(world, *config, refs);
    if (extra) extra(refs);
    FinishCoreScene(world, refs);
    world.EndBuild();
    gm = refs.gameManager;
    ASSERT_NE(gm, nullptr);
  }
  // Builds and runs the first frame: the game sits in the menu.
  void BuildAndStart(const std::function<void(SceneRefs&)>& extra = {}) {
    Build(extra);
    world.Tick(kFrame);
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }
  // Ticks until at least `seconds` of game time have passed since `from`.
  void RunUntil(double from, double seconds) {
    while (world.time.time - from < seconds - kSlack) world.Tick(kFrame);
  }
  double Now() const { return world.time.time; }

  // The state right after a death, once the tower has stopped.
  void MakeStopped() {
    gm->StartGame = false;
    gm->Demo = false;
    gm->Dead = true;
    gm->FirstRun = true;
    gm->CylinderSpeed = 0;
    refs.menuPanel->SetActive(false);
    refs.gamePanel->SetActive(true);
  }
};

// Expects a change at `expected` seconds, seen no earlier than due and no
// later than the frame after.
inline void ExpectAtFrame(double actual, double expected, const char* what) {
  EXPECT_GE(actual, expected - kSlack) << what;
  EXPECT_LT(actual, expected + kFrame + kSlack) << what;
}

}  // namespace game
