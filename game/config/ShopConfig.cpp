/*
 * Reads the shop's four price lists. ReadShopConfig describes each list by a PriceRule, giving its
 * key, its exact length and whether the first entry alone is free, and ReadPrices applies that
 * rule. The lengths come from the palette, the plane textures and the skies, so adding one of
 * those calls for a new price in the configuration as well.
 */
#include "game/config/ShopConfig.h"

#include "game/art/PlaneTextures.h"
#include "game/art/Skies.h"

namespace game {

namespace {

using json = nlohmann::ordered_json;

// A price nobody could save up for would only be a typo.
constexpr long long kMaxPrice = 1000000;

struct PriceRule {
  const char* key;
  size_t count;
  bool firstFree;  // entry 0 is 0 and every other entry above 0
};

bool ReadPrices(const json& shop, const PriceRule& rule, std::vector<int>& out,
                std::string& error) {
  const std::string name = std::string("config: shop.") + rule.key;
  const std::string what = name + " must be " + std::to_string(rule.count) +
                           " whole numbers from 0 to " + std::to_string(kMaxPrice);
  const auto it = shop.find(rule.key);
  if (it == shop.end() || !it->is_array() || it->size() != rule.count) {
    error = what;
    return false;
  }
  std::vector<int> prices;
  for (size_t i = 0; i < it->size(); ++i) {
    const json& v = (*it)[i];
    // A price written as 50.0 is refused, as it is not stored as an integer. The upper limit also
    // makes the later conversion to int fit.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > kMaxPrice) {
      error = what + " (entry " + std::to_string(i) + " is not)";
      return false;
    }
    prices.push_back(v.get<int>());
  }
  if (rule.firstFree)
    for (size_t i = 0; i < prices.size(); ++i)
      if ((i == 0) != (prices[i] == 0)) {
        error = name + " must start with 0 (the free one) and price every other entry above 0";
        return false;
      }
  out = std::move(prices);
  return true;
}

}  // namespace

bool ReadShopConfig(const json& raw, int paletteSize, ShopConfig& out, std::string& error) {
  const auto shop = raw.find("shop");
  if (shop == raw.end() || !shop->is_object()) {
    error = "config: shop must be an object";
    return false;
  }
  ShopConfig c;
  if (!ReadPrices(*shop, {"planePrices", 6, true}, c.planePrices, error) ||
      !ReadPrices(*shop, {"colorPrices", size_t(std::max(paletteSize, 0)), false}, c.colorPrices,
                  error) ||
      !ReadPrices(*shop, {"texturePrices", size_t(kPlaneTextureCount), false}, c.texturePrices,
                  error) ||
      !ReadPrices(*shop, {"skyboxPrices", size_t(kSkyCount), true}, c.skyboxPrices, error))
    return false;
  out = std::move(c);
  return true;
}

}  // namespace game
