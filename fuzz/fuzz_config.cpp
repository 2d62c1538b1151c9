// Arbitrary bytes as assets/config.json. The loader must never crash or
// throw; a refusal must say why, and whatever it accepts must hold the values
// the game relies on (a palette of at least one colour, speeds it can use).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/config/Config.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_config: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json raw = nlohmann::json::parse(data, data + size, nullptr, false);
  if (raw.is_discarded() || !raw.is_object()) return 0;
  std::string error;
  const std::optional<game::Config> config = game::ConfigFromJson(std::move(raw), error);
  if (!config) {
    Check(!error.empty(), "a refusal without a reason");
    return 0;
  }
  Check(!config->core.palette.empty(), "accepted an empty palette");
  for (const game::PaletteColor& c : config->core.palette)
    for (int i = 0; i < 3; ++i)
      Check(c.rgb[i] >= 0 && c.rgb[i] <= 1, "accepted a palette colour outside 0..1");
  Check(std::isfinite(config->core.planeOrbitSpeed) && config->core.planeOrbitSpeed > 0,
        "accepted an orbit speed the plane cannot fly");
  Check(std::isfinite(config->core.cloudSpeed) && config->core.cloudSpeed >= 0,
        "accepted a cloud speed below 0");
  return 0;
}
