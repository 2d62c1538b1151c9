// The cooldown's count-down, the idle ad network and an advertisement on
// screen allocate nothing from frame to frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/services/LocalAdNetwork.h"
#include "game/shop/SaveKeys.h"
#include "game/config/Config.h"
#include "game/scene/Scene.h"
#include "game/services/AdsManager.h"
#include "support/AllocCounter.h"
#include "support/TestDoubles.h"

TEST(AdsAllocation, TheCooldownAndAnAdOnScreenAllocateNothing) {
  engine::Log::SetEcho(false);
  game::LocalAdNetwork network({.loadDelay = 0.5f, .rewardedLength = 60});
  engine::MemorySettingsStore store;
  engine::FixedClock clock;
  engine::World world;
  world.services.settings = &store;
  // A returning player's store holds the crystal keys already, so a crystal the
  // menu's plane picks up writes over them instead of adding them (a one-off).
  store.SetInt(game::SaveKeys::kCrystalsFA, 0);
  store.SetInt(game::SaveKeys::kCrystals, 0);
  world.services.clock = &clock;
  world.services.ads = &network;
  network.Attach(world);
  std::string error;
  const auto config = game::LoadConfig(game::DefaultConfigPath(), error);
  ASSERT_TRUE(config) << error;
  game::BuildScene(world, *config);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 60);
  };
  frames(60);
  game::AdsManager* am = game::AdsManager::AdManagerInstance;
  ASSERT_TRUE(am && am->RewardedAdLoaded());
  am->TimeRemaining = 200;
  am->TimerRunning = true;
  am->TimerObject->SetActive(true);
  frames(30);

  long before = alloc::Allocations();
  frames(600);
  EXPECT_EQ(alloc::Allocations() - before, 0);
  EXPECT_TRUE(am->TimerRunning);

  am->ShowRewardedAd();
  frames(30);
  before = alloc::Allocations();
  frames(600);
  EXPECT_EQ(alloc::Allocations() - before, 0);
  EXPECT_TRUE(network.Showing());
}
