/*
 * Pins the table of stored setting names, SaveKeys::kAll, to a second list typed out here, so a
 * renamed key, a changed kind or a dropped entry fails a test. The other tests cover lookup by
 * name, default values, the flush flag and the use of the named constants as store keys. Each test
 * stands alone, and the one that writes does so to its own in-memory store.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/SettingsStore.h"
#include "game/shop/SaveKeys.h"

namespace game {
namespace {

struct Expected {
  std::string_view name;
  KeyKind kind;
};

// Written out independently of the table: the saved data's contract.
constexpr Expected kExpected[] = {
    {"Crystals", KeyKind::Int},
    {"CrystalsSpent", KeyKind::Int},
    {"CrystalsFA", KeyKind::Int},
    {"Stage", KeyKind::Int},
    {"maxValue", KeyKind::Float},
    {"RandomTierCounter", KeyKind::Int},
    {"ObstacleRestraint", KeyKind::Int},
    {"GameStart", KeyKind::Int},
    {"Rated", KeyKind::Bool},
    {"LastPlaneSelected", KeyKind::Int},
    {"LastColor", KeyKind::Int},
    {"LastTexture", KeyKind::Int},
    {"PlanesBought", KeyKind::IntArray},
    {"PricesDisabled", KeyKind::IntArray},
    {"Skybox", KeyKind::Int},
    {"SkyboxesBought", KeyKind::IntArray},
    {"BackgroundPricesDisabled", KeyKind::IntArray},
    {"AudioStatus", KeyKind::Bool},
    {"Vibration", KeyKind::Bool},
    {"TimeRemaining", KeyKind::Float},
    {"LastSavedTime", KeyKind::String},
    {"BestDistance", KeyKind::Float},
};

TEST(SaveKeysTest, NamesAreUniqueAndNonEmpty) {
  std::set<std::string_view> names;
  for (const SaveKey& key : SaveKeys::kAll) {
    EXPECT_FALSE(key.name.empty());
    EXPECT_FALSE(key.owner.empty()) << key.name;
    // insert() gives second == false when the name is already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(names.insert(key.name).second) << "repeated key " << key.name;
  }
}

TEST(SaveKeysTest, EveryKeyHasItsStoredKind) {
  // Equal sizes plus a successful lookup of each expected name leave no room for an extra key in
  // the table, as long as names are unique. Adding a key therefore means adding it to kExpected
  // too.
  ASSERT_EQ(SaveKeys::kAll.size(), std::size(kExpected));
  for (const Expected& e : kExpected) {
    const SaveKey* key = SaveKeys::Find(e.name);
    ASSERT_NE(key, nullptr) << e.name;
    EXPECT_EQ(key->kind, e.kind) << e.name;
  }
}

TEST(SaveKeysTest, FindIsExactAboutSpelling) {
  EXPECT_EQ(SaveKeys::Find("maxvalue"), nullptr);
  // Near misses in case, or one letter short as "Crystal" is, must not match.
  EXPECT_EQ(SaveKeys::Find("MaxValue"), nullptr);
  EXPECT_EQ(SaveKeys::Find("Crystal"), nullptr);
  EXPECT_EQ(SaveKeys::Find(""), nullptr);
  // Compares addresses, so Find has to return the table's own entry. It also fixes maxValue at
  // index 4: a key inserted ahead of it breaks this line.
  EXPECT_EQ(SaveKeys::Find(SaveKeys::kMaxValue), &SaveKeys::kAll[4]);
  EXPECT_EQ(std::string_view(SaveKeys::kMaxValue), "maxValue");
}

TEST(SaveKeysTest, DefaultsThatDifferFromZero) {
  // Checked while compiling, so a changed default here stops the build.
  static_assert(SaveKeys::kObstacleRestraint.DefaultInt() == 13);
  EXPECT_TRUE(SaveKeys::kAudioStatus.DefaultBool());
  EXPECT_TRUE(SaveKeys::kVibration.DefaultBool());
  EXPECT_FALSE(SaveKeys::kRated.DefaultBool());
  for (const SaveKey& key : SaveKeys::kAll) {
    // A new key with a non-zero default has to be exempted here.
    if (key.name == "ObstacleRestraint" || key.name == "AudioStatus" || key.name == "Vibration")
      continue;
    EXPECT_EQ(key.defaultValue, 0) << key.name;
  }
}

TEST(SaveKeysTest, OnlyTheRandomTierCounterWaitsForSomeoneElsesFlush) {
  for (const SaveKey& key : SaveKeys::kAll)
    EXPECT_EQ(key.flushes, key.name != "RandomTierCounter") << key.name;
}

TEST(SaveKeysTest, ConstantsNameTheirKeyInTheStore) {
  engine::MemorySettingsStore store;
  store.SetInt(SaveKeys::kCrystals, 25);
  EXPECT_EQ(store.GetInt("Crystals"), 25);
  // Nothing was written under this key, so the store returns the fallback passed in, 13.
  EXPECT_EQ(store.GetInt(SaveKeys::kObstacleRestraint, SaveKeys::kObstacleRestraint.DefaultInt()),
            13);
}

}  // namespace
}  // namespace game
