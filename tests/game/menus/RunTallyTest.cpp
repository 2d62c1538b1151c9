/*
 * Checks the two lines the game-over panel gains after a run: the crystals picked up and the next
 * thing to buy. The first test calls the purchase choice directly with fixed prices. The others
 * change GameManager's flags and crystal total by hand and tick after each change, so that
 * RunTally can notice it and fill its texts.
 */
#include "game/menus/RunTally.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

// Prices and names are matched by index, and the same index is the id in the owned lists: sky 1 is
// Dawn at 250.
const std::vector<int> kPlanePrices = {0, 300, 450, 600, 800, 1200};
const std::vector<std::string> kPlaneNames = {"Paper Plane", "Dart",  "Glider",
                                              "Swift",       "Stunt", "Wright Flyer"};
const std::vector<int> kSkyPrices = {0, 250, 300, 350, 400, 500};
const std::vector<std::string> kSkyNames = {"Day", "Dawn", "Dusk", "Night", "Storm", "Space"};

TEST(NextBuyTest, TheCheapestPlaneOrSkyNotOwnedIsTheNextThing) {
  struct Case {
    const char* what;
    // Ids already owned. Entry 0 is never listed, yet it is not offered either, as the case with
    // all owned shows.
    std::vector<int> planes, skies;
    int balance;
    const char* line;
  };
  // With Dawn owned, the Dart and the Dusk sky both cost 300 and the plane wins: 300 - 100 leaves
  // 200 to collect. A balance equal to the price already counts as enough.
  const Case cases[] = {
      {"nothing bought: the cheapest sky", {}, {}, 100, "150 more crystals buy the Dawn sky"},
      {"the cheapest sky owned: the Dart", {}, {1}, 100, "200 more crystals buy the Dart"},
      {"a plane first at equal prices", {}, {1, 2}, 0, "300 more crystals buy the Dart"},
      {"enough already", {1}, {1, 2}, 350, "Enough crystals for the Night sky!"},
      {"just enough", {}, {}, 250, "Enough crystals for the Dawn sky!"},
      {"all owned", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 10, ""},
  };
  for (const Case& c : cases) {
    const NextBuy next =
        CheapestNotOwned(kPlanePrices, c.planes, kPlaneNames, kSkyPrices, c.skies, kSkyNames);
    EXPECT_EQ(NextBuyLine(next, c.balance), c.line) << c.what;
  }
}

// A game-over panel, its two lines and the run state, in a world of their own.
class RunTallyTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::World> world;
  GameManager* gm = nullptr;
  engine::GameObject* panel = nullptr;
  RunTally* tally = nullptr;

  void SetUp() override {
    engine::Log::SetEcho(false);
    world = std::make_unique<engine::World>();
    world->BeginBuild();
    gm = &world->CreateObject("GameManager").AddComponent<GameManager>();
    panel = &world->CreateObject("GameOverPanel");
    tally = &world->CreateObject("RunTally").AddComponent<RunTally>();
    tally->GameOverPanel = panel;
    tally->RunCrystalsText = &world->CreateObject("RunCrystalsText", panel).AddComponent<engine::Text>();
    tally->NextBuyText = &world->CreateObject("NextBuyText", panel).AddComponent<engine::Text>();
    // No sky prices are set, so only planes can be the goal in these tests.
    tally->PlanePrices = kPlanePrices;
    tally->PlaneNames = kPlaneNames;
    panel->SetActive(false);
    world->EndBuild();
    // The total before any run; the tick lets the tally see it, so these 100 do not count as
    // collected in the first run.
    gm->TotalCrystalsCollected = 100;
    Tick();
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Tick(1.0f / 60);
  }
  // Serves as start, continue and retry alike; what came before decides whether the tally goes on.
  void Fly() {
    gm->Demo = false;
    gm->StartGame = true;
    gm->Dead = false;
    Tick();
  }
  void Die() {
    gm->Dead = true;
    Tick();
  }
  void GameOver() {
    panel->SetActive(true);
    Tick();
  }
};

TEST_F(RunTallyTest, ARunsCrystalsAreTalliedAndACardSaysHowFarTheNextPlaneIs) {
  Fly();
  gm->TotalCrystalsCollected += 12;
  Die();
  GameOver();
  EXPECT_EQ(tally->RunCrystalsText->GetText(), "+12");
  // The balance is now 100 + 12 = 112, and the Dart costs 300, which leaves 188.
  EXPECT_EQ(tally->NextBuyText->GetText(), "188 more crystals buy the Dart");
  EXPECT_TRUE(tally->NextBuyText->Object().ActiveSelf());
}

// A continue carries the run on: the crystals before it count. A retry after
// the game-over card is a new run.
TEST_F(RunTallyTest, AContinueKeepsTheTallyAndARetryStartsAnew) {
  Fly();
  gm->TotalCrystalsCollected += 5;
  Die();  // the continue offer, no game-over card
  Fly();  // the continue's run
  gm->TotalCrystalsCollected += 3;
  Die();
  GameOver();
  // 5 + 3: the panel stayed hidden between the two deaths, so both stretches count as one run.
  EXPECT_EQ(tally->RunCrystals, 8);

  // The panel has been up and is put away before flying again, which makes this a new run.
  panel->SetActive(false);
  Tick();
  Fly();  // a retry
  gm->TotalCrystalsCollected += 2;
  Die();
  GameOver();
  EXPECT_EQ(tally->RunCrystals, 2);
}

TEST_F(RunTallyTest, ARunWithoutCrystalsShowsNoneAndAllOwnedHidesTheGoal) {
  // Only the free first plane is left, so there is nothing to buy and the goal line is hidden.
  tally->PlanePrices = {0};
  Fly();
  Die();
  GameOver();
  EXPECT_EQ(tally->RunCrystalsText->GetText(), "+0");
  EXPECT_FALSE(tally->NextBuyText->Object().ActiveSelf());
}

}  // namespace
}  // namespace game
