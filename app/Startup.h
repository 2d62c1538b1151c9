#pragma once
// The start-up both runners share: everything that can be wrong with the
// set-up is found before the game starts (the data folder, the script, the
// configuration; each failure one "skyfold: ..." line on stderr), then the log
// echo, the random seed and the settings store.

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "game/config/Config.h"
#include "platform/common/SqliteSettingsStore.h"

namespace app {

struct Startup {
  std::string folder;    // the data folder, created when missing
  std::ifstream script;  // open when --script was given
  game::Config config;
  // Declare the Startup before the world, so the store outlives it:
  // components may still write settings while the world is torn down.
  std::unique_ptr<platform::SqliteSettingsStore> store;
};

// Fills out; 0 when the game can start, else the exit status (the reason is
// already printed).
int Start(const Options& options, Startup& out);

}  // namespace app
