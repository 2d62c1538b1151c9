/*
 * Checks the prompt that asks the player to rate the game, by building a new world again and again
 * over one settings store, as launches on one device would. Launch builds the world, ticks it once
 * and reports whether the panel is up. The answers Later, Never and Yes change the stored count or
 * flag, which later launches read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "engine/MemoryGameServices.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/services/GameServiceIds.h"
#include "game/services/PlayServices.h"
#include "game/services/Rate.h"
#include "game/shop/SaveKeys.h"

namespace game {
namespace {

// Launches of a world holding Rate, its prompt and PlayServices, over one store.
class RateTest : public ::testing::Test {
 protected:
  // The store and the client are declared before the world, so they outlive it, and they keep
  // their contents from one launch to the next.
  engine::MemorySettingsStore store;
  engine::MemoryGameServices client;
  std::unique_ptr<engine::World> world;
  Rate* rate = nullptr;
  engine::GameObject* panel = nullptr;

  void SetUp() override {
    engine::Log::SetEcho(false);
    GameServiceIds::Reset();
  }
  // Returns whether the prompt shows.
  bool Launch() {
    // This destroys the old objects, so rate and panel are valid again only once they are set
    // below.
    world.reset();
    world = std::make_unique<engine::World>();
    world->services.settings = &store;
    world->services.gameServices = &client;
    world->BeginBuild();
    world->CreateObject("PlayServices").AddComponent<PlayServices>();
    panel = &world->CreateObject("RatePanel");
    // Hidden before the first tick, so a panel that is active after it was opened by Rate.
    panel->SetActive(false);
    rate = &world->CreateObject("Rate").AddComponent<Rate>();
    rate->RatePanel = panel;
    world->EndBuild();
    world->Tick(1.0f / 60);
    return panel->ActiveSelf();
  }
};

TEST_F(RateTest, ThePromptShowsOnTheFifthCountedLaunchOnly) {
  std::vector<bool> shown;
  for (int i = 1; i <= 7; ++i) shown.push_back(Launch());
  EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, true, false, false}));
  EXPECT_EQ(store.GetInt(RateKeys::kRateLaunches), 7);
  EXPECT_GE(store.Saves(), 7) << "each count is flushed";
  EXPECT_FALSE(store.HasKey(SaveKeys::kGameStart)) << "the shop reminder's count is its own";
}

TEST_F(RateTest, LaterStartsTheCountAgain) {
  for (int i = 1; i <= 5; ++i) Launch();
  rate->Later();
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store.GetInt(RateKeys::kRateLaunches, -1), 0);
  std::vector<bool> shown;
  for (int i = 1; i <= 5; ++i) shown.push_back(Launch());
  EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, true}));
}

TEST_F(RateTest, AfterNeverThePromptNeverShowsAndTheCountStops) {
  for (int i = 1; i <= 5; ++i) Launch();
  rate->Never();
  EXPECT_EQ(store.GetInt(SaveKeys::kRated), 1);
  rate->Later();  // even a later reset of the count cannot bring it back
  for (int i = 1; i <= 8; ++i) EXPECT_FALSE(Launch()) << i;
  EXPECT_EQ(store.GetInt(RateKeys::kRateLaunches), 0) << "a rated game no longer counts";
  EXPECT_TRUE(client.Unlocked().empty()) << "only Yes unlocks the critique";
}

TEST_F(RateTest, YesEndsThePromptAndUnlocksTheCritique) {
  Launch();
  rate->Yes();
  EXPECT_TRUE(rate->Rated);
  EXPECT_EQ(store.GetInt(SaveKeys::kRated), 1);
  ASSERT_EQ(client.Unlocked().size(), 1u);
  EXPECT_EQ(client.Unlocked()[0].id, "achievement_critique");
}

TEST_F(RateTest, AStoredRatedNeverAdvancesTheCountAndACountAtTheTopDoesNotWrap) {
  store.SetInt(SaveKeys::kRated, 1);
  // With the rated flag set, a launch must leave this at 3 and not make it 4.
  store.SetInt(RateKeys::kRateLaunches, 3);
  Launch();
  EXPECT_EQ(store.GetInt(RateKeys::kRateLaunches), 3);

  store.DeleteKey(SaveKeys::kRated);
  // One more would overflow a signed int, which is undefined behaviour, so the count has to stay
  // at its top.
  store.SetInt(RateKeys::kRateLaunches, INT_MAX);
  EXPECT_FALSE(Launch());
  EXPECT_EQ(store.GetInt(RateKeys::kRateLaunches), INT_MAX);
}

}  // namespace
}  // namespace game
