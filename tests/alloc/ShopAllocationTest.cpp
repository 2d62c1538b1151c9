// Idle frames in the shop allocate nothing: the plane list with its turning
// models, the customisation preview, and a background preview over the game.
#include <gtest/gtest.h>

#include <string>

#include "support/AllocCounter.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/shop/SaveKeys.h"
#include "game/config/Config.h"
#include "game/scene/Scene.h"

TEST(ShopAllocation, IdleFramesInTheShopAllocateNothing) {
  engine::Log::SetEcho(false);
  engine::MemorySettingsStore store;
  engine::World world;
  world.services.settings = &store;
  // A returning player's store holds the crystal keys already, so a crystal the
  // menu's plane picks up writes over them instead of adding them (a one-off).
  store.SetInt(game::SaveKeys::kCrystalsFA, 0);
  store.SetInt(game::SaveKeys::kCrystals, 0);
  std::string error;
  const auto config = game::LoadConfig(game::DefaultConfigPath(), error);
  ASSERT_TRUE(config) << error;
  game::BuildScene(world, *config);
  world.Tick(1.0f / 60);
  auto tap = [&](const char* name) {
    engine::GameObject* o = world.Find(name);
    ASSERT_NE(o, nullptr) << name;
    world.GetInput().QueueTap(o->Id());
    world.Tick(1.0f / 60);
  };
  auto idle = [&](int frames) {
    for (int f = 0; f < frames; ++f) world.Tick(1.0f / 60);
  };
  tap("ShopButton");
  for (const char* screen : {"PlanePanel", "PlaneCustPanel", "SkyPreviewPanel"}) {
    if (std::string(screen) == "PlaneCustPanel") tap("PlaneButton0");
    if (std::string(screen) == "SkyPreviewPanel") {
      tap("BackButton");
      tap("BackgroundsButton");
      tap("SkyButton3");
    }
    ASSERT_NE(world.Find(screen), nullptr) << screen;
    idle(120);  // every list at its size
    const long before = alloc::Allocations();
    idle(300);
    EXPECT_EQ(alloc::Allocations() - before, 0) << screen;
  }
}
