#pragma once
// The shop's prices from the "shop" section of the configuration file, in
// crystals. Each button passes its own entry: plane n the n-th plane price,
// colour button i the i-th colour price, and so on.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

struct ShopConfig {
  std::vector<int> planePrices;    // six: plane 0 (free) to the Wright Flyer
  std::vector<int> colorPrices;    // one per palette colour; 0 is owned from the start
  std::vector<int> texturePrices;  // one per plane texture; 0 is owned from the start
  std::vector<int> skyboxPrices;   // one per background; 0 is free
};

// Reads raw["shop"]; `paletteSize` is the number of palette colours. The
// first plane and background must cost 0 and every other plane and background
// more (a price of 0 means "free", which only the first may be). On a missing
// or bad value returns false and sets error to a sentence naming the key.
bool ReadShopConfig(const nlohmann::ordered_json& raw, int paletteSize, ShopConfig& out,
                    std::string& error);

}  // namespace game
