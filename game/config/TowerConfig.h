#pragma once
// The tower's tuning from the "tower" section of the configuration file.

#include <array>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

struct TowerConfig {
  // Weights of the pick-up kinds (empty marker, crystals, then the three whose
  // running sums reach 96, 98 and 100: lightning, magnet, shield).
  std::array<int, 5> collectibleChances{40, 54, 2, 2, 2};
  // The stage bar's maximum before the first stage-up.
  float stageBarMax = 180;
};

// Reads raw["tower"]. On a missing or bad value returns false and sets error to
// a sentence naming the key ("config: tower.collectibleChances must ...").
bool ReadTowerConfig(const nlohmann::ordered_json& raw, TowerConfig& out, std::string& error);

}  // namespace game
