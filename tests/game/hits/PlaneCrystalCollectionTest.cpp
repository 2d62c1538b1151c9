/*
 * Feeds trigger contacts straight to the plane's crystal counter and checks the lifetime count
 * behind the achievements, the crystal balance, and what is stored and shown. Build stores a
 * starting count before the scene is made and afterwards points the achievement hook at Record,
 * which appends to a list shared by the tests. Touch then stands in for any number of collected
 * crystals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PowerUpFixture.h"
#include "game/hits/PlaneCrystalCollection.h"

namespace game {
namespace {

// Kept outside the class so that the plain function Record can reach it. SetUp empties it, or one
// test's unlocks would show up in the next.
std::vector<std::string> unlocked;
void Record(const char* name) {
  unlocked.emplace_back(name);
}

class PlaneCrystalCollectionTest : public PowerUpFixture {
 protected:
  PlaneCrystalCollection* counter = nullptr;

  void SetUp() override {
    PowerUpFixture::SetUp();
    unlocked.clear();
  }
  void Build(int storedForAchievements = -1) {
    // Written before BuildGame, as the counter already holds the stored value once the scene is
    // up. The default of -1 leaves the key absent, which OnlyCrystalsAreCounted relies on.
    if (storedForAchievements >= 0) store.SetInt(SaveKeys::kCrystalsFA, storedForAchievements);
    BuildGame();
    // The scene joins the seam to the game services; these tests listen themselves.
    Seams::unlockAchievement = &Record;
    counter = player->GetComponent<PlaneCrystalCollection>();
    ASSERT_NE(counter, nullptr);
  }
  void Touch(int crystals = 1) {
    // This volume does not come from the pool, so each repeated contact counts as another crystal;
    // a pooled one counts once per placement.
    engine::SphereCollider& c = Volume("Crystal", "Crystal");
    for (int i = 0; i < crystals; ++i) counter->OnTriggerEnter(c);
  }
};

TEST_F(PlaneCrystalCollectionTest, TheTenthCrystalEverUnlocksTheFirstCollectorAchievement) {
  // From 8, the first touch makes 9 and unlocks nothing, and the second makes 10.
  Build(8);
  EXPECT_EQ(counter->CrystalsForAchievements, 8);
  Touch();
  EXPECT_TRUE(unlocked.empty());
  Touch();
  EXPECT_EQ(unlocked, std::vector<std::string>{"achievement_collector_initiate"});
  Touch();  // the eleventh
  EXPECT_EQ(unlocked.size(), 1u);
  EXPECT_EQ(store.GetInt(SaveKeys::kCrystalsFA), 11);
}

TEST_F(PlaneCrystalCollectionTest, EveryMilestoneUnlocksItsAchievementOnce) {
  Build(0);
  // Runs the count from 0 through to its cap. Comparing whole lists also fixes the order and
  // rejects a second unlock.
  Touch(10001);
  EXPECT_EQ(unlocked, (std::vector<std::string>{
                          "achievement_collector_initiate", "achievement_intermediate_collector",
                          "achievement_advanced_collector", "achievement_expert_collector",
                          "achievement_master_collector", "achievement_the_collector"}));
}

TEST_F(PlaneCrystalCollectionTest, TheLifetimeCountStopsAtTenThousandAndOne) {
  Build(10000);
  Touch();
  EXPECT_EQ(counter->CrystalsForAchievements, 10001);
  EXPECT_EQ(store.GetInt(SaveKeys::kCrystalsFA), 10001);
  const int balance = gm->TotalCrystalsCollected;
  Touch(3);
  EXPECT_EQ(counter->CrystalsForAchievements, 10001);
  EXPECT_EQ(store.GetInt(SaveKeys::kCrystalsFA), 10001);
  EXPECT_EQ(gm->TotalCrystalsCollected, balance + 3);  // the balance still grows
  EXPECT_TRUE(unlocked.empty());
}

TEST_F(PlaneCrystalCollectionTest, ACrystalInTheDemoCountsAndIsStoredShownAndFlushed) {
  Build();
  ASSERT_TRUE(gm->Demo);
  store.SetInt(SaveKeys::kCrystals, 41);
  // Set to match the stored 41, so that one touch must bring the balance, the store and the label
  // to 42.
  gm->TotalCrystalsCollected = 41;
  const int saves = store.Saves();
  Touch();
  EXPECT_GT(store.Saves(), saves);
  EXPECT_EQ(gm->TotalCrystalsCollected, 42);
  EXPECT_EQ(store.GetInt(SaveKeys::kCrystals), 42);
  EXPECT_EQ(refs.crystalsText->GetText(), "42");
}

TEST_F(PlaneCrystalCollectionTest, OnlyCrystalsAreCounted) {
  Build();
  for (const char* tag : {"Magnet", "Shield", "Lightning", "Obstacle", "PlaneRadius"})
    counter->OnTriggerEnter(Volume(tag, tag));
  EXPECT_EQ(gm->TotalCrystalsCollected, 0);
  EXPECT_FALSE(store.HasKey(SaveKeys::kCrystalsFA));
}

// A crystal chasing the plane as the tower slides away can touch it, lose it
// and touch it again while it shrinks: it is one crystal until it is placed again.
TEST_F(PlaneCrystalCollectionTest, APooledCrystalCountsOnceEachTimeItIsPlaced) {
  Build();
  engine::GameObject* crystal = ObjectPooler::Instance->SpawnCollectibleFromPool(
      "Crystals", engine::Vec3(50, 10, 50), engine::Identity(), nullptr);
  ASSERT_NE(crystal, nullptr);
  engine::Collider& volume = *crystal->GetComponent<engine::Collider>();
  for (int i = 0; i < 3; ++i) counter->OnTriggerEnter(volume);
  EXPECT_EQ(gm->TotalCrystalsCollected, 1);
  crystal->SetActive(false);  // collected, and later handed out again
  crystal->SetActive(true);
  counter->OnTriggerEnter(volume);
  counter->OnTriggerEnter(volume);
  // Of the five contacts only the first after each placement counts, giving 1 + 1 = 2.
  EXPECT_EQ(gm->TotalCrystalsCollected, 2);
}

}  // namespace
}  // namespace game
