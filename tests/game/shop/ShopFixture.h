#pragma once
// The whole game scene on an in-memory store and a fresh data folder, with a
// recording sound device and achievement recorder. Relaunch() builds a new
// world on the same store and folder, as the next launch of the app would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "platform/common/OsFileStore.h"
#include "support/TestFolder.h"
#include "game/core/GameManager.h"
#include "game/config/ShopConfig.h"
#include "game/scene/Scene.h"
#include "game/shop/MarketPlaceUI.h"
#include "game/shop/SaveFiles.h"
#include "game/core/Seams.h"
#include "game/shop/SkyboxChanger.h"

namespace game {

class ShopFixture : public ::testing::Test {
 protected:
  static inline std::vector<std::string> unlocked;

  engine::MemorySettingsStore store;
  engine::RecordingAudioDevice audio;
  std::unique_ptr<engine::World> world;
  std::filesystem::path folder;
  GameManager* gm = nullptr;
  MarketPlaceUI* shop = nullptr;
  SkyboxChanger* sky = nullptr;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    unlocked.clear();
    Record();
    folder = skyfold_test::TestFolder("skyfold-shop-");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    world.reset();
    Seams::Reset();
    std::filesystem::remove_all(folder);
    engine::Log::SetEcho(true);
  }

  static void Record() {
    Seams::unlockAchievement = [](const char* name) { unlocked.emplace_back(name); };
  }

  // Builds the scene and runs its first frame.
  void Launch() {
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    world.reset();
    world = std::make_unique<engine::World>();
    world->services.settings = &store;
    world->services.audio = &audio;
    world->services.dataFolder = folder.string();
    world->services.files = &platform::OsFileStore::Shared();
    BuildScene(*world, *config);
    Record();  // the scene joins the seam to the services; these tests listen themselves
    gm = GameManager::ManagerInstance;
    shop = world->FindComponent<MarketPlaceUI>();
    sky = world->FindComponent<SkyboxChanger>();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(sky, nullptr);
    Tick();
  }

  // The shipped prices, as the buttons pass them.
  ShopConfig Prices() const {
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    ShopConfig prices;
    EXPECT_TRUE(config && ReadShopConfig(config->raw, int(config->core.palette.size()), prices, error))
        << error;
    return prices;
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Tick(1.0f / 60);
  }

  // Taps a live button the way the console's `tap` does; the click lands next frame.
  void Tap(const std::string& name) {
    engine::GameObject* o = world->Find(name);
    ASSERT_NE(o, nullptr) << name << " is not live";
    world->GetInput().QueueTap(o->Id());
    Tick();
  }

  // The menu's shop button, after which the shop component is live.
  void OpenShop() {
    Tap("ShopButton");
    shop = world->FindComponent<MarketPlaceUI>();
    ASSERT_NE(shop, nullptr);
  }

  void SetBalance(int crystals) { gm->TotalCrystalsCollected = crystals; }

  // Any object by name, live or not.
  engine::GameObject* Any(const std::string& name) const {
    for (const auto& o : world->Objects())
      if (o->Name() == name) return o.get();
    return nullptr;
  }

  bool Live(const std::string& name) const { return world->Find(name) != nullptr; }

  std::string TextOf(const std::string& name) const {
    engine::GameObject* o = world->Find(name);
    if (!o) return "<not live>";
    const auto* t = o->GetComponent<engine::Text>();
    return t ? t->GetText() : "<no text>";
  }

  int Unlocks(const std::string& name) const {
    int n = 0;
    for (const auto& u : unlocked) n += u == name;
    return n;
  }

  std::vector<uint8_t> FileBytes(std::string_view name) const {
    const auto path = SaveFiles::PathOf(folder.string(), name);
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      int c;
      while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
      std::fclose(f);
    }
    return bytes;
  }
};

}  // namespace game
