#include "app/Startup.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/Random.h"
#include "platform/common/DataFolder.h"

namespace app {
namespace {

constexpr int kExitError = 2;

}  // namespace

int Start(const Options& options, Startup& out) {
  const std::optional<std::string> folder = engine::ResolveDataFolderOrReport(options.data);
  if (!folder) return engine::kDataFolderExitCode;
  out.folder = *folder;

  if (options.script) {
    out.script.open(*options.script);
    if (!out.script) {
      std::fprintf(stderr, "skyfold: cannot read the script %s\n", options.script->c_str());
      return kExitError;
    }
  }

  std::string error;
  std::optional<game::Config> config = game::LoadConfig(game::DefaultConfigPath(), error);
  if (!config) {
    std::fprintf(stderr, "skyfold: %s\n", error.c_str());
    return kExitError;
  }
  out.config = std::move(*config);

  engine::Log::SetEcho(true);  // the log goes to stderr; stdout carries JSON only
  if (options.seed)
    engine::Random::Seed(*options.seed);
  else
    engine::Random::SeedFromClock();

  out.store = engine::SqliteSettingsStore::Open(out.folder + "/settings.db");
  return 0;
}

}  // namespace app
