#pragma once
// The run core's tuning from the configuration file: the colour palette and the
// speeds the run state starts with.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace game {

struct PaletteColor {
  std::string name;
  engine::Vec3 rgb{1};
};

struct CoreConfig {
  std::vector<PaletteColor> palette;  // at least one colour, no two alike
  float planeOrbitSpeed = 75;         // degrees per second around the tower
  float cloudSpeed = 4;               // sink speed of the clouds outside boost
};

// Reads "palette", "planeOrbitSpeed" and "cloudSpeed" from the top level of the
// configuration. On a bad or missing value returns false and sets error to a
// sentence naming the key ("config: palette[2].rgb must be ...").
bool ReadCoreConfig(const nlohmann::ordered_json& raw, CoreConfig& out, std::string& error);

}  // namespace game
