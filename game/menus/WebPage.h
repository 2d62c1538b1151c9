#pragma once
// The one way the game opens a web page. Addresses come from the configuration
// file, which a player can edit, so the game checks them itself before asking
// the platform: only http and https go out, or a page shipped with the game
// ("pages/NAME.html"), whatever the platform would accept.

#include <string_view>

#include "engine/World.h"

namespace game {

// Opens url through the world's links service. An address that is neither
// http, https nor a shipped page (or no service) opens nothing and says so on the error log; the
// line shows the address with control characters as '?' and cut short, so a
// hostile address cannot forge log lines. Returns whether it was handed on.
bool OpenWebPage(engine::World& world, std::string_view url);

}  // namespace game
