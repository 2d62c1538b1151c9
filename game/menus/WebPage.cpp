/*
 * Passes an address on only after two checks in turn, its form and then the presence of the links
 * service, and returns what Open reports.
 */
#include "game/menus/WebPage.h"

#include <cctype>
#include <string>

#include "engine/Log.h"
#include "engine/Services.h"

namespace game {

namespace {

constexpr size_t kShownLength = 120;

std::string Shown(std::string_view url) {
  std::string s(url.substr(0, kShownLength));
  // The cast matters because iscntrl is undefined for negative values, which bytes above 127
  // become where char is signed.
  for (char& c : s)
    if (std::iscntrl(static_cast<unsigned char>(c))) c = '?';
  if (url.size() > kShownLength) s += "...";
  return s;
}

}  // namespace

bool OpenWebPage(engine::World& world, std::string_view url) {
  if (!engine::IsLinkAddress(url)) {
    engine::Log::Error("links: not opening \"" + Shown(url) +
                       "\": only http and https pages and the game's own pages open");
    return false;
  }
  engine::Links* links = world.services.links;
  if (!links) {
    engine::Log::Error("links: no links service; not opening \"" + Shown(url) + "\"");
    return false;
  }
  return links->Open(url);
}

}  // namespace game
