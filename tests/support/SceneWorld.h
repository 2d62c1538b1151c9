#pragma once
// A world with the game's configuration and an in-memory store, for the tests
// that build only the parts of the scene they need.
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/SceneBuilder.h"

namespace support {

struct SceneWorld {
  engine::MemorySettingsStore store;  // before the world, which outlives no store
  engine::World world;
  std::string error;
  std::optional<game::Config> config;
  game::SceneRefs refs;

  SceneWorld() {
    engine::Log::SetEcho(false);
    world.services.settings = &store;
    config = game::LoadConfig(game::DefaultConfigPath(), error);
  }

  // A finger that holds for 14 frames of every 30, as a player flying a run.
  void FlyAlternating(int frames) {
    for (int f = 0; f < frames; ++f) {
      if (f % 30 == 0) world.GetInput().QueueTouchPress();
      if (f % 30 == 14) world.GetInput().QueueTouchRelease();
      world.Tick(1.0f / 60);
    }
  }
};

}  // namespace support
