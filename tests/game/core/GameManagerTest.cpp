/*
 * Exercises GameManager inside a small world: the lifetime of its static instance, the loading of
 * stored values, the values supplied by the scene, and the table of names it registers. Build()
 * creates the scene without running a frame, and the first Tick() loads the stored keys and sets
 * the cylinder speed. Tests therefore fill the settings store before that tick, and look at scene
 * values before it. LoadData can also be called directly, which lets its handling of missing keys
 * be checked without a frame.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "RunCoreFixture.h"
#include "engine/Reflect.h"

namespace game {
namespace {

using GameManagerTest = RunCoreFixture;

TEST_F(GameManagerTest, TheInstanceIsSetAtCreationAndClearedWithTheWorld) {
  {
    // Declared before the world that points to it. Locals are destroyed in reverse order, so the
    // store is still there while the world is torn down.
    engine::MemorySettingsStore s;
    engine::World w;
    w.services.settings = &s;
    w.BeginBuild();
    // Between BeginBuild and EndBuild the component exists but has not been announced, so other
    // code cannot find a half-built manager through the static pointer.
    auto& manager = w.CreateObject("GameManager").AddComponent<GameManager>();
    EXPECT_EQ(GameManager::ManagerInstance, nullptr);  // held back while building
    w.EndBuild();
    EXPECT_EQ(GameManager::ManagerInstance, &manager);  // before any first frame
  }
  // The inner scope has ended and taken the world with it. A pointer left behind here would dangle
  // into the next test.
  EXPECT_EQ(GameManager::ManagerInstance, nullptr);
}

TEST_F(GameManagerTest, DestroyingAnotherManagerLeavesTheInstanceAlone) {
  Build();
  engine::GameObject& other = world.CreateObject("Stray");
  other.AddComponent<GameManager>();  // takes the reference at its creation
  // Hands the reference back to the scene's manager, so the stray is no longer the current
  // instance when it is destroyed. Clearing the pointer without comparing it first would lose the
  // live manager.
  GameManager::ManagerInstance = gm;
  world.Destroy(other);
  EXPECT_EQ(GameManager::ManagerInstance, gm);
}

TEST_F(GameManagerTest, AFreshInstallStartsInTheMenu) {
  Build();
  // Zero at this point shows that the 10 seen below is set by the first frame and does not come
  // from the scene.
  EXPECT_EQ(gm->CylinderSpeed, 0.0f);  // until the first frame
  Tick();
  EXPECT_EQ(gm->ObstacleRestraint, 13);
  EXPECT_EQ(gm->TotalCrystalsCollected, 0);
  EXPECT_EQ(gm->CylinderSpeed, 10.0f);
  EXPECT_TRUE(gm->Demo);
  EXPECT_TRUE(gm->FirstRun);
  EXPECT_FALSE(gm->StartGame);
  EXPECT_FALSE(gm->Dead);
  // The defaults must not be written back: a later run has to be able to tell a missing key from a
  // stored one.
  EXPECT_EQ(store.Saves(), 0);  // reading writes nothing
  EXPECT_TRUE(store.Snapshot().empty());
}

struct StoredCase {
  const char* name;
  // Empty means that the key is absent, which differs from a stored 0: with no key the restraint
  // is 13, with 0 it is 0.
  std::optional<int> restraint;
  std::optional<int> crystals;
  int expectRestraint;
  int expectCrystals;
};

class StoredKeysTest : public RunCoreFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredKeysTest, TheFirstFrameLoadsOnlyTheKeysThatExist) {
  const StoredCase c = GetParam();
  // The keys have to be in the store before the first frame, because that is when they are read.
  if (c.restraint) store.SetInt("ObstacleRestraint", *c.restraint);
  if (c.crystals) store.SetInt("Crystals", *c.crystals);
  Build();
  Tick();
  EXPECT_EQ(gm->ObstacleRestraint, c.expectRestraint);
  EXPECT_EQ(gm->TotalCrystalsCollected, c.expectCrystals);
  EXPECT_EQ(gm->CylinderSpeed, 10.0f);
}

// The restraint is clamped at both ends, so 14 becomes 13 and -1 becomes 0. Crystals are limited
// from below only: -5 becomes 0, while INT_MAX comes through unchanged. The case names become part
// of the test names, so they use letters and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, StoredKeysTest,
                         ::testing::Values(StoredCase{"none", {}, {}, 13, 0},
                                           StoredCase{"restraint_zero", 0, {}, 0, 0},
                                           StoredCase{"restraint_only", 5, {}, 5, 0},
                                           StoredCase{"crystals_only", {}, 730, 13, 730},
                                           StoredCase{"both", 2, 41, 2, 41},
                                           // damaged values are held within 0..13
                                           StoredCase{"restraint_int_min", INT_MIN, {}, 0, 0},
                                           StoredCase{"restraint_negative", -1, {}, 0, 0},
                                           StoredCase{"restraint_too_high", 14, {}, 13, 0},
                                           StoredCase{"restraint_int_max", INT_MAX, {}, 13, 0},
                                           // a negative balance starts from 0
                                           StoredCase{"crystals_negative", {}, -5, 13, 0},
                                           StoredCase{"crystals_int_min", {}, INT_MIN, 13, 0},
                                           StoredCase{"crystals_int_max", {}, INT_MAX, 13, INT_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, LoadDataKeepsSceneValuesWhenTheKeysAreMissing) {
  Build();
  // 9 and 12 differ from the defaults of 13 and 0, so a LoadData that fell back to defaults for
  // missing keys would be noticed. No frame is run, which leaves these direct calls as the only
  // loads.
  gm->ObstacleRestraint = 9;
  gm->TotalCrystalsCollected = 12;
  gm->LoadData();
  EXPECT_EQ(gm->ObstacleRestraint, 9);
  EXPECT_EQ(gm->TotalCrystalsCollected, 12);
  // With just one of the two keys present, the balance changes to 300 and the restraint keeps its
  // 9, so the keys are handled independently.
  store.SetInt("Crystals", 300);
  gm->LoadData();
  EXPECT_EQ(gm->TotalCrystalsCollected, 300);
  EXPECT_EQ(gm->ObstacleRestraint, 9);
}

TEST_F(GameManagerTest, WithoutASettingsStoreTheFirstFrameStillRuns) {
  // SetUp has already attached the store, so it must be detached before the scene is built and
  // ticked.
  world.services.settings = nullptr;
  Build();
  Tick();
  EXPECT_EQ(gm->CylinderSpeed, 10.0f);
  EXPECT_EQ(gm->ObstacleRestraint, 13);
}

TEST_F(GameManagerTest, TheSceneSuppliesSpeedsAndAPaletteOfDistinctColours) {
  Build();
  EXPECT_EQ(gm->PlaneOrbitSpeed, 75.0f);
  EXPECT_GT(gm->CloudSpeed, 0.0f);
  // Fatal, as is the check on each entry below, because the loop goes on to dereference the
  // entries.
  ASSERT_GE(gm->Colors.size(), 5u);
  for (size_t i = 0; i < gm->Colors.size(); ++i) {
    ASSERT_TRUE(gm->Colors[i]);
    const engine::Color a = gm->Colors[i]->baseColor;
    EXPECT_EQ(a.w, 1.0f);
    // Comparing with earlier entries alone covers each pair once: five colours give ten
    // comparisons.
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(engine::ColorsEqual(a, gm->Colors[j]->baseColor)) << i << " " << j;
  }
}

// The console and the scripted tests address the run state by these names.
TEST_F(GameManagerTest, EveryFieldAndOperationIsRegisteredByItsName) {
  Build();
  // Reflect fills this table with accessors bound to the live manager, so it must not be used
  // after the world is gone.
  engine::FieldTable table;
  gm->Reflect(table);
  // The list is compared as a whole and in order. Adding, removing, renaming or moving a
  // registered field means changing it here as well.
  const std::vector<std::string> fields = {"PTextCanvas",
                                           "Player",
                                           "PlusTextAnimator",
                                           "InGameTextAnimator",
                                           "Colors",
                                           "Stage",
                                           "DifficultyTier",
                                           "MaxObstacles",
                                           "CrystalsCollected",
                                           "TotalCrystalsCollected",
                                           "ObstacleRestraint",
                                           "LossCounter",
                                           "StageCounter",
                                           "ColorIndex",
                                           "Score",
                                           "ScoreTierCounter",
                                           "ScoreMultiplier",
                                           "CylinderSpeed",
                                           "CloudSpeed",
                                           "PlaneOrbitSpeed",
                                           "SunRotation",
                                           "StageProgress",
                                           "ObstacleRotationSpeed",
                                           "Boost",
                                           "Shield",
                                           "Dead",
                                           "Restart",
                                           "FirstRun",
                                           "EarlyRestart",
                                           "Switch",
                                           "FeverMode",
                                           "LightningMode",
                                           "Vibrate",
                                           "ScoreText",
                                           "CrystalsText",
                                           "InGameText",
                                           "PlusText",
                                           "FadePanel",
                                           "FadeAnimator",
                                           "GamePanel",
                                           "MenuPanel",
                                           "BonusText",
                                           "Wright",
                                           "LightningAura",
                                           "StartGame",
                                           "Demo",
                                           "MarketPlace",
                                           "AudioStatus",
                                           "Continued",
                                           "ContinueInvincibilty",
                                           "AdsLoaded",
                                           "Fever",
                                           "RoundsActive",
                                           "BonusRound",
                                           "TotalCrystalsSpent",
                                           "TempScore",
                                           "TempSliderValue",
                                           "StopCylinder",
                                           "StartCylinder",
                                           "ManagerInstance",
                                           "Respawns",
                                           "ContinueRespawns"};
  std::vector<std::string> got;
  for (const auto& [name, access] : table.fields) got.push_back(name);
  EXPECT_EQ(got, fields);
  // Operations are looked up one at a time, so registering a further one does not break this test.
  for (const char* op : {"LoadData", "GameStart", "GameRestart", "ContinueGameRestart", "GameStop",
                         "CylinderStopLerp", "Streak"})
    EXPECT_NE(table.FindOp(op), nullptr) << op;

  // Reading and writing through the names reaches the fields themselves.
  ASSERT_TRUE(table.FindField("Score")->set(engine::Json(250)));
  EXPECT_EQ(gm->Score, 250);
  // References read as the name of the object they point to. Player is null here because this
  // scene holds just the core part, without a plane.
  EXPECT_EQ(table.FindField("ScoreText")->get(), engine::Json("ScoreText"));
  EXPECT_EQ(table.FindField("Player")->get(), engine::Json(nullptr));
  EXPECT_EQ(table.FindField("ManagerInstance")->get(), engine::Json("GameManager"));
  // A field of reference type can refuse a value, and set() reports that by returning false.
  EXPECT_FALSE(table.FindField("FadePanel")->set(engine::Json("Canvas")));
  EXPECT_EQ(table.FindOp("GameStart")->call({}), "");
  // Proves that the call reached the real method and did not merely find an entry.
  EXPECT_TRUE(gm->StartGame);
}

}  // namespace
}  // namespace game
