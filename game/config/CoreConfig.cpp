/*
 * Reads the palette and the two starting speeds from the top level of the configuration.
 * ReadCoreConfig requires an object, then fills a local CoreConfig through ReadPalette and
 * ReadSpeed and hands it over when all three values are good. A failing reader leaves its output
 * alone and names the key, and for the palette the index, in the error.
 */
#include "game/config/CoreConfig.h"

#include <cmath>

#include "engine/Render.h"

namespace game {

namespace {

using json = nlohmann::ordered_json;

// Zero is the one value where the two callers differ: clouds may stand still, while the plane's
// orbit speed must be above 0. Both share the upper limit of 1e6.
bool ReadSpeed(const json& raw, const char* key, bool allowZero, float& out, std::string& error) {
  const auto it = raw.find(key);
  const char* rule = allowZero ? "a number of at least 0" : "a number above 0";
  // The type is tested before the value is fetched, because get<double> throws on a string or an
  // object.
  if (it == raw.end() || !it->is_number()) {
    error = std::string("config: ") + key + " must be " + rule;
    return false;
  }
  const double v = it->get<double>();
  if (!std::isfinite(v) || v < 0 || (!allowZero && v == 0) || v > 1e6) {
    error = std::string("config: ") + key + " must be " + rule;
    return false;
  }
  out = float(v);
  return true;
}

bool ReadPalette(const json& raw, std::vector<PaletteColor>& out, std::string& error) {
  const auto it = raw.find("palette");
  if (it == raw.end() || !it->is_array() || it->empty()) {
    error = "config: palette must be a list of at least one colour";
    return false;
  }
  std::vector<PaletteColor> palette;
  for (size_t i = 0; i < it->size(); ++i) {
    const json& e = (*it)[i];
    const std::string at = "config: palette[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      error = at + " must be an object with a name and rgb";
      return false;
    }
    const auto name = e.find("name");
    if (name == e.end() || !name->is_string() || name->get<std::string>().empty()) {
      error = at + ".name must be a non-empty string";
      return false;
    }
    const auto rgb = e.find("rgb");
    bool ok = rgb != e.end() && rgb->is_array() && rgb->size() == 3;
    // The loop ends at the first bad component, since ok is part of its condition. Both ends
    // count, so 0 and 1 are valid and 255 is not.
    for (size_t k = 0; ok && k < 3; ++k) {
      const json& v = (*rgb)[k];
      ok = v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
    }
    if (!ok) {
      error = at + ".rgb must be three numbers in 0..1";
      return false;
    }
    PaletteColor c{
        name->get<std::string>(),
        engine::Vec3((*rgb)[0].get<float>(), (*rgb)[1].get<float>(), (*rgb)[2].get<float>())};
    // Hits compare colours, so two alike would make a wrong colour count as right.
    for (size_t j = 0; j < palette.size(); ++j) {
      // Alpha is 1 on both sides, so the rgb values alone decide. Each new entry is held against
      // all accepted ones: palette[2] is compared with 0 and 1, which covers every pair by the end
      // of the list.
      if (engine::ColorsEqual(engine::Color(palette[j].rgb, 1), engine::Color(c.rgb, 1))) {
        error = at + " repeats the colour of palette[" + std::to_string(j) + "]";
        return false;
      }
      if (palette[j].name == c.name) {
        error = at + ".name repeats the name of palette[" + std::to_string(j) + "]";
        return false;
      }
    }
    palette.push_back(std::move(c));
  }
  // The caller's palette is replaced as a whole, after the last entry has passed.
  out = std::move(palette);
  return true;
}

}  // namespace

bool ReadCoreConfig(const json& raw, CoreConfig& out, std::string& error) {
  CoreConfig c;
  if (!raw.is_object()) {
    error = "config: the configuration must be a JSON object";
    return false;
  }
  if (!ReadPalette(raw, c.palette, error)) return false;
  if (!ReadSpeed(raw, "planeOrbitSpeed", false, c.planeOrbitSpeed, error)) return false;
  if (!ReadSpeed(raw, "cloudSpeed", true, c.cloudSpeed, error)) return false;
  out = std::move(c);
  return true;
}

}  // namespace game
