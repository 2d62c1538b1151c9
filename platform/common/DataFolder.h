#pragma once
// Where the game keeps what it remembers: the settings store and the save
// files. Chosen once at start-up from, in order, the --data argument, the
// SKYFOLD_DATA environment variable and the XDG data folder.

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The app's exit status when no usable data folder can be found.
constexpr int kDataFolderExitCode = 2;

struct DataFolderResult {
  std::string path;   // absolute, created and writable; empty on error
  std::string error;  // names the folder, where it came from and why it is unusable
  bool Ok() const { return error.empty(); }
};

// Reads an environment variable; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// Picks the folder: dataArg, else $SKYFOLD_DATA, else $XDG_DATA_HOME/skyfold,
// else $HOME/.local/share/skyfold (empty variables count as unset, a relative
// XDG_DATA_HOME is ignored as XDG asks). Creates it with its parents and
// checks it by creating and removing a probe file.
DataFolderResult ResolveDataFolder(const std::optional<std::string>& dataArg, const EnvLookup& env);
// The same with the process environment.
DataFolderResult ResolveDataFolder(const std::optional<std::string>& dataArg);

// For the app: the folder, or nullopt after printing the error to stderr, in
// which case the app exits with kDataFolderExitCode.
std::optional<std::string> ResolveDataFolderOrReport(const std::optional<std::string>& dataArg);

}  // namespace platform
