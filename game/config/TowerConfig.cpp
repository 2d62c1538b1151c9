/*
 * Reads the pick-up weights and the stage bar's starting maximum from the tower section.
 * ReadTowerConfig lets ReadChances check the weights first, then tests the bar itself, and writes
 * the caller's struct when both are good.
 */
#include "game/config/TowerConfig.h"

#include <cmath>

namespace game {

namespace {

using json = nlohmann::ordered_json;

// Running sums the placement turns into the once-per-chunk pick-ups, at the
// entries of indices 2, 3 and 4.
constexpr std::array<int, 3> kSpecialSums = {96, 98, 100};

bool ReadChances(const json& tower, std::array<int, 5>& out, std::string& error) {
  const char* rule =
      "config: tower.collectibleChances must be five whole numbers of at least 0 whose running "
      "sums reach 96, 98 and 100 at the last three";
  const auto it = tower.find("collectibleChances");
  if (it == tower.end() || !it->is_array() || it->size() != out.size()) {
    error = rule;
    return false;
  }
  std::array<int, 5> chances{};
  int sum = 0;
  for (size_t i = 0; i < chances.size(); ++i) {
    const json& v = (*it)[i];
    // The cap of 100 per entry keeps the running sum far from overflow.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100) {
      error = std::string(rule) + " (entry " + std::to_string(i) + " is not)";
      return false;
    }
    chances[i] = v.get<int>();
    sum += chances[i];
    // The defaults 40, 54, 2, 2, 2 run up to 40, 94, 96, 98, 100 and pass. The first two may be
    // shared out differently, but the last two must be 2 each; 40, 54, 3 stops at entry 2 with a
    // sum of 97.
    if (i >= 2 && sum != kSpecialSums[i - 2]) {
      error = std::string(rule) + " (the sum at entry " + std::to_string(i) + " is " +
              std::to_string(sum) + ")";
      return false;
    }
  }
  out = chances;
  return true;
}

}  // namespace

bool ReadTowerConfig(const json& raw, TowerConfig& out, std::string& error) {
  const auto tower = raw.find("tower");
  if (tower == raw.end() || !tower->is_object()) {
    error = "config: tower must be an object";
    return false;
  }
  TowerConfig c;
  if (!ReadChances(*tower, c.collectibleChances, error)) return false;
  const auto bar = tower->find("stageBarMax");
  // The order matters: the type is known to be a number before get<double> is called.
  if (bar == tower->end() || !bar->is_number() || !std::isfinite(bar->get<double>()) ||
      bar->get<double>() <= 0 || bar->get<double>() > 1e6) {
    error = "config: tower.stageBarMax must be a number above 0";
    return false;
  }
  c.stageBarMax = bar->get<float>();
  out = c;
  return true;
}

}  // namespace game
