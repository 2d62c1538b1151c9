/*
 * Settles on one folder for the game's data and proves that a file can be made there before the
 * path is handed out. The first source that names a folder decides: if that folder turns out
 * unusable, the result is an error and later sources are not tried. The variable lookup is passed
 * in, so the choice can be made without the process environment.
 */
#include "platform/common/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> NonEmpty(const EnvLookup& env, const char* name) {
  std::optional<std::string> value = env(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// The folder's problem, or an empty string when it is usable.
std::string CheckFolder(const fs::path& folder) {
  std::error_code ec;
  // A failed exists() counts as absent here; create_directories then resets ec and reports the
  // real trouble.
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) return "it is not a directory";
  fs::create_directories(folder, ec);
  if (ec) return "cannot create it: " + ec.message();
  if (!fs::is_directory(folder, ec)) return "it is not a directory";

  std::string probe = (folder / ".skyfold-probe-XXXXXX").string();
  // mkstemp fills in the X's in place, so probe holds the real name for the unlink below.
  int fd = ::mkstemp(probe.data());
  if (fd < 0) return std::string("it is not writable: ") + std::strerror(errno);
  ::close(fd);
  if (::unlink(probe.c_str()) != 0) {
    return "cannot remove the probe file " + probe + ": " + std::strerror(errno);
  }
  return {};
}

}  // namespace

DataFolderResult ResolveDataFolder(const std::optional<std::string>& dataArg,
                                   const EnvLookup& env) {
  fs::path folder;
  std::string source;
  if (dataArg) {
    // An empty argument is an error, while an empty variable falls through to the next source.
    if (dataArg->empty()) return {.error = "--data needs a folder name"};
    folder = *dataArg;
    source = "--data";
  } else if (auto data = NonEmpty(env, "SKYFOLD_DATA")) {
    folder = *data;
    source = "SKYFOLD_DATA";
  } else if (auto xdg = NonEmpty(env, "XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
    // With /data/me this gives /data/me/skyfold; a relative value such as data/me goes on to HOME.
    folder = fs::path(*xdg) / "skyfold";
    source = "XDG_DATA_HOME";
  } else if (auto home = NonEmpty(env, "HOME")) {
    folder = fs::path(*home) / ".local" / "share" / "skyfold";
    source = "HOME";
  } else {
    return {.error = "no data folder: give --data DIR or set SKYFOLD_DATA, XDG_DATA_HOME or HOME"};
  }

  // Absolute, so the folder stays the same if the working directory changes.
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec);
  if (!ec) folder = absolute.lexically_normal();
  if (std::string why = CheckFolder(folder); !why.empty()) {
    return {.error =
                "data folder " + folder.string() + " (from " + source + ") is unusable: " + why};
  }
  return {.path = folder.string()};
}

DataFolderResult ResolveDataFolder(const std::optional<std::string>& dataArg) {
  return ResolveDataFolder(dataArg, [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    // Copied at once, because a later change to the environment may invalidate getenv's pointer.
    return std::string(value);
  });
}

std::optional<std::string> ResolveDataFolderOrReport(const std::optional<std::string>& dataArg) {
  DataFolderResult result = ResolveDataFolder(dataArg);
  if (result.Ok()) return result.path;
  std::fprintf(stderr, "skyfold: %s\n", result.error.c_str());
  return std::nullopt;
}

}  // namespace platform
