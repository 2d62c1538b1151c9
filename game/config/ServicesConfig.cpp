/*
 * Fills the list of game-services identifiers from the configuration. ReadServicesConfig first
 * walks the known names, checking each value's form and that it is new, and then walks the
 * section's own keys to refuse any that are not known names. The result is handed over after both
 * passes.
 */
#include "game/config/ServicesConfig.h"

#include "engine/Services.h"

namespace game {

bool ReadServicesConfig(const nlohmann::ordered_json& raw, ServicesConfig& out, std::string& error) {
  const auto section = raw.find("gameServices");
  if (section == raw.end() || !section->is_object()) {
    error = "config: gameServices must be an object of the 27 identifiers";
    return false;
  }
  ServicesConfig c;
  for (size_t i = 0; i < GameServiceIds::kCount; ++i) {
    const std::string key(GameServiceIds::kNames[i]);
    const auto it = section->find(key);
    if (it == section->end() || !it->is_string() ||
        !engine::GameServicesLimits::ValidId(it->get<std::string>())) {
      error = "config: gameServices." + key +
              " must be an identifier of 1 to 64 letters, digits, '_', '-' or '.'";
      return false;
    }
    c.ids[i] = it->get<std::string>();
    // Two constants with one value would report one event as the other.
    for (size_t j = 0; j < i; ++j) {
      // Comparing with the earlier entries is enough, as later ones will be compared with this one
      // in their turn.
      if (c.ids[j] == c.ids[i]) {
        error = "config: gameServices." + key + " repeats the value of gameServices." +
                std::string(GameServiceIds::kNames[j]);
        return false;
      }
    }
  }
  // Every known name has been found by now, so what this pass catches is extra keys, such as a
  // misspelt one beside the right one.
  for (const auto& [key, value] : section->items()) {
    bool known = false;
    for (std::string_view name : GameServiceIds::kNames) known = known || name == key;
    if (!known) {
      error = "config: gameServices." + key + " is not a game-services constant";
      return false;
    }
  }
  out = std::move(c);
  return true;
}

}  // namespace game
