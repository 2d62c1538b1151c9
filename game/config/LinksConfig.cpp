/*
 * Reads the three page addresses the menus open. ReadLinksConfig runs each through ReadAddress,
 * which leaves the decision on what counts as an address to the engine, and copies the result out
 * once all three have passed.
 */
#include "game/config/LinksConfig.h"

#include "engine/Services.h"

namespace game {

namespace {

bool ReadAddress(const nlohmann::ordered_json& links, const char* key, std::string& out,
                 std::string& error) {
  const auto it = links.find(key);
  if (it == links.end() || !it->is_string() || !engine::IsLinkAddress(it->get<std::string>())) {
    error = std::string("config: links.") + key +
            " must be an http or https address with a host, without spaces, or a page of the "
            "game's own (pages/NAME.html)";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

bool ReadLinksConfig(const nlohmann::ordered_json& raw, LinksConfig& out, std::string& error) {
  const auto links = raw.find("links");
  if (links == raw.end() || !links->is_object()) {
    error = "config: links must be an object";
    return false;
  }
  LinksConfig c;
  // The chain stops at the first address that fails, so the error names that key and later ones
  // are not looked at.
  if (!ReadAddress(*links, "privacyPolicy", c.privacyPolicy, error) ||
      !ReadAddress(*links, "composer", c.composer, error) ||
      !ReadAddress(*links, "library", c.library, error))
    return false;
  out = std::move(c);
  return true;
}

}  // namespace game
