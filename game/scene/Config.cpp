/*
 * Loads the JSON configuration into Config::raw, reporting failure through the error string and an
 * empty optional.
 */
#include "game/scene/Config.h"

#include <fstream>

namespace game {

std::optional<Config> LoadConfig(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the configuration file " + path;
    return std::nullopt;
  }
  Config c;
  // With exceptions off, malformed text yields a discarded value, which the check below rejects.
  c.raw = nlohmann::json::parse(in, nullptr, false);
  if (c.raw.is_discarded() || !c.raw.is_object()) {
    error = "the configuration file " + path + " is not a JSON object";
    return std::nullopt;
  }
  return c;
}

std::string DefaultConfigPath() { return std::string(SKYFOLD_ASSETS) + "/config.json"; }

}  // namespace game
