/*
 * Checks the four price lists of the shop, which must match in length the planes, palette colours,
 * textures and skies on offer. The palette size is passed in, since the colours belong to another
 * section. Good prices are read from a small JSON and from the shipped file; bad lists must be
 * refused with their key named and the output left as it was.
 */
#include "game/config/ShopConfig.h"

#include <gtest/gtest.h>

#include "game/art/PlaneTextures.h"
#include "game/art/Skies.h"
#include "game/config/Config.h"

namespace game {
namespace {

using json = nlohmann::ordered_json;

// Each list starts with 0 for the item that is free and goes on with prices above 0. The three
// colour prices fit only a palette of 3, the size the tests pass along.
json Good() {
  return json::parse(R"({"shop": {
    "planePrices": [0, 1, 2, 3, 4, 5],
    "colorPrices": [0, 10, 20],
    "texturePrices": [0, 1, 2, 3, 4, 5, 6, 7],
    "skyboxPrices": [0, 9, 9, 9, 9, 9]}})");
}

TEST(ShopConfig, TheShippedPricesRead) {
  std::string error;
  const auto config = LoadConfig(DefaultConfigPath(), error);
  ASSERT_TRUE(config) << error;
  ShopConfig shop;
  // Uses the palette of the same file, so adding a colour there without a price fails this test.
  ASSERT_TRUE(ReadShopConfig(config->raw, int(config->core.palette.size()), shop, error)) << error;
  EXPECT_EQ(shop.planePrices.size(), 6u);
  EXPECT_EQ(shop.colorPrices.size(), config->core.palette.size());
  EXPECT_EQ(shop.texturePrices.size(), size_t(kPlaneTextureCount));
  EXPECT_EQ(shop.skyboxPrices.size(), size_t(kSkyCount));
}

TEST(ShopConfig, ReadsThePrices) {
  ShopConfig shop;
  std::string error;
  ASSERT_TRUE(ReadShopConfig(Good(), 3, shop, error)) << error;
  EXPECT_EQ(shop.planePrices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(shop.colorPrices, (std::vector<int>{0, 10, 20}));
  EXPECT_EQ(shop.skyboxPrices[1], 9);
}

struct BadCase {
  const char* key;
  json value;
  int palette;
};

// Shows the key and the JSON value when a case fails, for example "colorPrices = [0,10]".
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.key << " = " << c.value.dump();
}

class ShopConfigBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ShopConfigBadTest, IsRefusedNamingTheKey) {
  json raw = Good();
  raw["shop"][GetParam().key] = GetParam().value;
  ShopConfig shop;
  // One price of 7 could not come from Good or from an accepted list, so any write to the output
  // is visible.
  shop.planePrices = {7};
  std::string error;
  EXPECT_FALSE(ReadShopConfig(raw, GetParam().palette, shop, error));
  EXPECT_NE(error.find(std::string("shop.") + GetParam().key), std::string::npos) << error;
  EXPECT_EQ(shop.planePrices, std::vector<int>{7});  // untouched
}

// Beyond the wrong lengths, the rules are that the first price is 0, the others are whole numbers
// above 0, and there is an upper limit that 2000000 exceeds. In the skyboxPrices list of six the
// length is right and the second 0 is the fault.
INSTANTIATE_TEST_SUITE_P(
    Prices, ShopConfigBadTest,
    ::testing::Values(
        BadCase{"planePrices", json::array({0, 1, 2, 3, 4}), 3},        // five planes
        BadCase{"planePrices", json::array({5, 1, 2, 3, 4, 5}), 3},     // the free plane priced
        BadCase{"planePrices", json::array({0, 1, 0, 3, 4, 5}), 3},     // a bought plane free
        BadCase{"planePrices", json::array({0, 1, 2, 3, 4, -5}), 3},    // negative
        BadCase{"planePrices", json::array({0, 1, 2, 3, 4, 2.5}), 3},   // not whole
        BadCase{"planePrices", json::array({0, 1, 2, 3, 4, 2000000}), 3},
        BadCase{"colorPrices", json::array({0, 10}), 3},                // not one per colour
        BadCase{"texturePrices", json::array({0, 1}), 3},
        BadCase{"skyboxPrices", json::array({0, 0, 9, 9, 9, 9}), 3},
        BadCase{"skyboxPrices", "cheap", 3}));

TEST(ShopConfig, AMissingSectionFailsTheLoad) {
  std::string error;
  auto config = LoadConfig(DefaultConfigPath(), error);
  ASSERT_TRUE(config) << error;
  json raw = config->raw;
  raw.erase("shop");
  // The other sections are intact, so the missing prices alone must stop the load.
  EXPECT_FALSE(ConfigFromJson(raw, error));
  EXPECT_EQ(error, "config: shop must be an object");
}

}  // namespace
}  // namespace game
