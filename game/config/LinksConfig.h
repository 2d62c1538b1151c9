#pragma once
// The pages the menus open, from the "links" section of the configuration
// file: the privacy policy and the two music credits. Each must be an http or
// https address or a page shipped with the game ("pages/NAME.html", see
// engine::IsShippedPage); nothing else is ever handed to the browser.

#include <nlohmann/json.hpp>
#include <string>

namespace game {

struct LinksConfig {
  std::string privacyPolicy;
  std::string composer;  // the composer of the game's music
  std::string library;   // the music library the tracks come from
};

// Reads raw["links"]. On a missing or bad value returns false and sets error to
// a sentence naming the key ("config: links.composer must be ...").
bool ReadLinksConfig(const nlohmann::ordered_json& raw, LinksConfig& out, std::string& error);

}  // namespace game
