/*
 * Loads the configuration file and decides whether the game may use it. LoadConfig reads the
 * bytes, parses them and hands the result to ConfigFromJson, which runs every section's reader
 * over the same JSON and gives up at the first error. Just the core values and the JSON itself are
 * kept in the Config; the other sections are read into locals that are thrown away.
 */
#include "game/config/Config.h"

#include <cstdio>
#include <memory>

#include "game/config/AdsConfig.h"
#include "game/config/FlightConfig.h"
#include "game/config/LinksConfig.h"
#include "game/config/OnlineConfig.h"
#include "game/config/ServicesConfig.h"
#include "game/config/ShopConfig.h"
#include "game/config/TowerConfig.h"

namespace game {

std::optional<Config> LoadConfig(const std::string& path, std::string& error) {
  // Plain stdio: the browser build links no iostreams.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  std::string text;
  if (in) {
    char chunk[4096];
    // fread returns 0 both at the end and on an error, so ferror has to tell them apart
    // afterwards. A file of 10000 bytes arrives as 4096, 4096 and 1808.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;) text.append(chunk, n);
  }
  if (!in || std::ferror(in.get())) {
    error = "cannot read the configuration file " + path;
    return std::nullopt;
  }
  // With exceptions switched off, a syntax error yields a discarded value, which the next test
  // catches.
  nlohmann::ordered_json raw = nlohmann::ordered_json::parse(text, nullptr, false);
  if (raw.is_discarded() || !raw.is_object()) {
    error = "the configuration file " + path + " is not a JSON object";
    return std::nullopt;
  }
  std::string why;
  auto c = ConfigFromJson(std::move(raw), why);
  if (!c) error = why + " (in " + path + ")";
  return c;
}

std::optional<Config> ConfigFromJson(nlohmann::ordered_json raw, std::string& error) {
  Config c;
  // The JSON moves into the result first, so the readers below must use c.raw; the parameter is
  // moved from.
  c.raw = std::move(raw);
  if (!ReadCoreConfig(c.raw, c.core, error)) return std::nullopt;
  // The subsystems read their own sections when they build; checking them
  // here too makes a bad value fail the load, before anything starts.
  TowerConfig tower;
  if (!ReadTowerConfig(c.raw, tower, error)) return std::nullopt;
  FlightConfig flight;
  if (!ReadFlightConfig(c.raw, flight, error)) return std::nullopt;
  ServicesConfig services;
  if (!ReadServicesConfig(c.raw, services, error)) return std::nullopt;
  ShopConfig shop;
  // The shop needs one colour price per palette entry, so the core section has to be read before
  // this.
  if (!ReadShopConfig(c.raw, int(c.core.palette.size()), shop, error)) return std::nullopt;
  AdsConfig ads;
  if (!ReadAdsConfig(c.raw, ads, error)) return std::nullopt;
  LinksConfig links;
  if (!ReadLinksConfig(c.raw, links, error)) return std::nullopt;
  std::string scoreServer;
  if (!ReadOnlineConfig(c.raw, scoreServer, error)) return std::nullopt;
  return c;
}

std::string DefaultConfigPath() { return std::string(SKYFOLD_ASSETS) + "/config.json"; }

}  // namespace game
