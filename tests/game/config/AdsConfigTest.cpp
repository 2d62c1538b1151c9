/*
 * Checks that the shipped ads section reads into an AdsConfig and that damaged copies of it are
 * turned down with a message naming the key. The tests start from the raw JSON of the default
 * configuration file, so a bad case differs from a working setup in one place. The damaged JSON
 * also goes through ConfigFromJson, which shows that an ads error stops the whole load and not
 * just this section.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/config/AdsConfig.h"
#include "game/config/Config.h"

namespace game {
namespace {

// A function that returns a value cannot use ASSERT_TRUE, so a failed load is recorded with
// EXPECT_TRUE and an empty object comes back for the caller to fail on.
nlohmann::ordered_json Shipped() {
  std::string error;
  const auto config = LoadConfig(DefaultConfigPath(), error);
  EXPECT_TRUE(config) << error;
  return config ? config->raw : nlohmann::ordered_json::object();
}

TEST(AdsConfigTest, TheShippedConfigurationNamesBothAdUnitsAndTheNetwork) {
  AdsConfig ads;
  std::string error;
  ASSERT_TRUE(ReadAdsConfig(Shipped(), ads, error)) << error;
  EXPECT_FALSE(ads.interstitialAdUnitId.empty());
  EXPECT_FALSE(ads.rewardedAdUnitId.empty());
  EXPECT_NE(ads.interstitialAdUnitId, ads.rewardedAdUnitId);
  EXPECT_EQ(ads.network.fill, 1);  // always filled unless a test says otherwise
  // Tighter than the reader, whose own range is 0 to 60: a delay of 30 would read without error
  // and still fail here.
  EXPECT_GT(ads.network.loadDelay, 0);
  EXPECT_LE(ads.network.loadDelay, 5);
}

TEST(AdsConfigTest, ABadValueNamesItsKey) {
  struct Case {
    const char* pointer;
    nlohmann::ordered_json value;
    const char* error;
  };
  // Both wrong types and values out of range appear. The text "5" for rewardedLength would be
  // within 0.5 to 120 as a number, so only its type can refuse it.
  const Case cases[] = {
      {"/ads/rewardedAdUnitId", "",
       "config: ads.rewardedAdUnitId must be a text of 1 to 128 printable characters without "
       "blanks"},
      {"/ads/interstitialAdUnitId", "two words",
       "config: ads.interstitialAdUnitId must be a text of 1 to 128 printable characters without "
       "blanks"},
      {"/ads/interstitialAdUnitId", 12,
       "config: ads.interstitialAdUnitId must be a text of 1 to 128 printable characters without "
       "blanks"},
      {"/ads/network/fill", 1.5, "config: ads.network.fill must be a number from 0 to 1"},
      {"/ads/network/loadDelay", -1, "config: ads.network.loadDelay must be a number from 0 to 60"},
      {"/ads/network/rewardedLength", "5",
       "config: ads.network.rewardedLength must be a number from 0.5 to 120"},
      {"/ads/network/interstitialCloseAfter", 500,
       "config: ads.network.interstitialCloseAfter must be a number from 0 to 120"},
      {"/ads/network/headline", 3,
       "config: ads.network.headline must be a text of at most 200 characters"},
      {"/ads/network", 1, "config: ads.network must be an object"},
      {"/ads", nullptr,
       "config: ads must be an object with interstitialAdUnitId, rewardedAdUnitId and network"},
  };
  for (const Case& c : cases) {
    nlohmann::ordered_json raw = Shipped();
    // The pointer may name a single value or a whole branch: "/ads" with null replaces both units
    // and the network at once.
    raw[nlohmann::ordered_json::json_pointer(c.pointer)] = c.value;
    AdsConfig ads;
    std::string error;
    EXPECT_FALSE(ReadAdsConfig(raw, ads, error)) << c.pointer;
    EXPECT_EQ(error, c.error) << c.pointer;
    // The whole configuration fails to load on it.
    EXPECT_FALSE(ConfigFromJson(raw, error)) << c.pointer;
  }
}

TEST(AdsConfigTest, AMissingUnitIsAnError) {
  nlohmann::ordered_json raw = Shipped();
  // Erasing differs from the null and empty cases above, because here the key itself is gone.
  raw["ads"].erase("rewardedAdUnitId");
  AdsConfig ads;
  std::string error;
  EXPECT_FALSE(ReadAdsConfig(raw, ads, error));
  EXPECT_NE(error.find("ads.rewardedAdUnitId"), std::string::npos);
}

}  // namespace
}  // namespace game
