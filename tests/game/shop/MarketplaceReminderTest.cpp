/*
 * Checks a launch counter kept in the settings store and the rattle it starts on the shop button.
 * Each test seeds the store, then Launch builds a small world around it and runs one tick, after
 * which the counter has moved and a due rattle has played once. Further ticks of a sixtieth of a
 * second stand for time, so no test waits on a real clock.
 */
#include "game/shop/MarketplaceReminder.h"

#include <gtest/gtest.h>

#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/shop/SaveKeys.h"

namespace game {
namespace {

// The reminder and a shop button animator with the rattle state.
struct Reminder {
  engine::MemorySettingsStore store;
  engine::World world;
  engine::Animator* button = nullptr;
  MarketplaceReminder* reminder = nullptr;

  // The scene value, the animator and the store are all in place before EndBuild and the first
  // tick, where the component may first use them. Seed the store before this call.
  void Launch(int sceneValue = 0) {
    world.services.settings = &store;
    world.BeginBuild();
    button = &world.CreateObject("ShopButton").AddComponent<engine::Animator>();
    button->AddState("MarketplaceButtonRattle", 0.5f);
    reminder = &world.CreateObject("MarketplaceReminder").AddComponent<MarketplaceReminder>();
    reminder->GameStart = sceneValue;
    reminder->MarketplaceButtonAnimator = button;
    world.EndBuild();
    world.Tick(1.0f / 60);
  }
  // Adding 0.5 rounds to the nearest tick, as the cast alone would cut 53.99 down to 53. So 0.9 s
  // gives 54 ticks.
  void Seconds(float s) {
    for (int i = 0; i < int(s * 60 + 0.5f); ++i) world.Tick(1.0f / 60);
  }
};

// The scene value counts just when no key is stored: with no key, 2 becomes 3 and rattles, while a
// stored 0 beats the same 2 and gives 1.
struct CounterCase {
  int stored;  // -1: no key
  int sceneValue;
  int storedAfter;
  bool rattles;
};

class MarketplaceReminderCounterTest : public ::testing::TestWithParam<CounterCase> {};

TEST_P(MarketplaceReminderCounterTest, EveryThirdLaunchRattlesAndStartsTheCountAgain) {
  const CounterCase c = GetParam();
  Reminder r;
  if (c.stored >= 0) r.store.SetInt(SaveKeys::kGameStart, c.stored);
  r.Launch(c.sceneValue);
  EXPECT_EQ(r.store.GetInt(SaveKeys::kGameStart, -1), c.storedAfter);
  EXPECT_EQ(r.reminder->GameStart, c.storedAfter);
  EXPECT_EQ(r.button->PlayCount() > 0, c.rattles);
  EXPECT_EQ(bool(r.reminder->Rattle), c.rattles);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, MarketplaceReminderCounterTest,
    ::testing::Values(CounterCase{-1, 0, 1, false}, CounterCase{1, 0, 2, false},
                      CounterCase{2, 0, 0, true}, CounterCase{9, 0, 0, true},
                      CounterCase{-1, 2, 0, true}, CounterCase{0, 2, 1, false}));

TEST(MarketplaceReminder, TheRattlePlaysFiveTimesASecondApart) {
  Reminder r;
  r.store.SetInt(SaveKeys::kGameStart, 2);
  r.Launch();
  EXPECT_EQ(r.button->PlayCount(), 1);
  r.Seconds(0.9f);
  EXPECT_EQ(r.button->PlayCount(), 1);
  r.Seconds(0.2f);
  EXPECT_EQ(r.button->PlayCount(), 2);
  // Over six seconds have passed by now, so a rattle without a limit would show more than five
  // plays.
  r.Seconds(5);
  EXPECT_EQ(r.button->PlayCount(), 5);
}

TEST(MarketplaceReminder, PressingTheShopButtonStopsTheRattle) {
  Reminder r;
  r.store.SetInt(SaveKeys::kGameStart, 2);
  r.Launch();
  r.Seconds(1.1f);
  ASSERT_EQ(r.button->PlayCount(), 2);
  // Two plays are done; left alone, the rattle would reach five in the time that follows.
  r.reminder->Pressed();
  r.Seconds(5);
  EXPECT_EQ(r.button->PlayCount(), 2);
  r.reminder->Pressed();  // nothing left to stop
}

}  // namespace
}  // namespace game
