#pragma once
// Tuning and configuration values from assets/config.json, checked on load.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/config/CoreConfig.h"

namespace game {

struct Config {
  nlohmann::ordered_json raw;  // the whole file, for subsystems that read their own section
  CoreConfig core;     // palette and run-state speeds
};

// Reads and checks the file; on failure returns nullopt and sets error to a
// sentence naming the file and the bad key.
std::optional<Config> LoadConfig(const std::string& path, std::string& error);
// Checks an already parsed configuration (each subsystem's section in turn).
std::optional<Config> ConfigFromJson(nlohmann::ordered_json raw, std::string& error);
// The configuration shipped with the game (assets/config.json of the build).
std::string DefaultConfigPath();

}  // namespace game
