#pragma once
// The game with no window: the console runner (--headless) and the attract
// mode that plays the menu by itself (--attract). Both build the full scene on
// the native services: the SQLite settings store in the data folder, the local
// clock, and recording doubles for sound, haptics and links.

#include "app/Options.h"

namespace app {

// Checks the data folder, the script and the configuration before anything
// starts (each failure: one "skyfold: ..." line on stderr and status 2), then
// runs. Returns the process exit status.
int RunHeadless(const Options& options);

}  // namespace app
