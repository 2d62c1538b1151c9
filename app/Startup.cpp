#include "app/Startup.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "platform/common/DataFolder.h"

namespace app {
namespace {

constexpr int kExitError = 2;

}  // namespace

int Start(const Options& options, Startup& out) {
  const std::optional<std::string> folder = platform::ResolveDataFolderOrReport(options.data);
  if (!folder) return platform::kDataFolderExitCode;
  out.folder = *folder;

  if (options.script) {
    const char* name = options.script->c_str();
    // A folder opens and then reads as an empty script, and a device such as
    // /dev/zero never ends a line: both would pass for a script that did
    // nothing. Files and pipes (`--script <(...)`) are scripts.
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(*options.script, ec).type();
    if (type == std::filesystem::file_type::directory) {
      std::fprintf(stderr, "skyfold: cannot read the script %s: it is a folder\n", name);
      return kExitError;
    }
    if (!ec && type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::fifo) {
      std::fprintf(stderr, "skyfold: cannot read the script %s: it is not a file or a pipe\n",
                   name);
      return kExitError;
    }
    out.script.open(*options.script);
    if (!out.script) {
      std::fprintf(stderr, "skyfold: cannot read the script %s\n", name);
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

  // A store that cannot be opened (a full disk, a read-only folder, another
  // program holding it) would leave the game on an empty store in memory: the
  // balance shown as 0 and everything earned in the session lost. The game
  // does not start then, with one line; what the store logs as it opens is
  // echoed only when it goes on.
  const size_t logged = engine::Log::All().size();
  engine::Log::SetEcho(false);
  const std::string path = out.folder + "/settings.db";
  out.store = platform::SqliteSettingsStore::Open(path);
  engine::Log::SetEcho(true);
  const std::vector<engine::LogLine>& lines = engine::Log::All();
  if (!out.store->Persistent()) {
    std::string why = lines.size() > logged ? lines.back().text : "";
    if (const size_t end = why.find("; settings are kept in memory only"); end != std::string::npos)
      why.resize(end);
    std::fprintf(stderr,
                 "skyfold: cannot start: %s, and on an empty store what was earned would not "
                 "show and what is earned now would be lost\n",
                 why.empty() ? ("the settings store " + path + " cannot be opened").c_str() : why.c_str());
    return kExitError;
  }
  for (size_t i = logged; i < lines.size(); ++i)
    std::fprintf(stderr, "%s%s\n", lines[i].error ? "error: " : "", lines[i].text.c_str());
  return 0;
}

}  // namespace app
