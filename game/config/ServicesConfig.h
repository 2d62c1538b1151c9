#pragma once
// The game-services identifiers from the "gameServices" section of the
// configuration: one value per constant of GameServiceIds, keyed by its name.

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "game/services/GameServiceIds.h"

namespace game {

struct ServicesConfig {
  // In the order of GameServiceIds::kNames.
  std::array<std::string, GameServiceIds::kCount> ids;
};

// Reads raw["gameServices"]: exactly the 27 names, each an identifier the
// client takes (1 to 64 of letters, digits, '_', '-', '.'), no two alike. On a
// bad value returns false and sets error to a sentence naming the key.
bool ReadServicesConfig(const nlohmann::ordered_json& raw, ServicesConfig& out, std::string& error);

}  // namespace game
