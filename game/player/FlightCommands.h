#pragma once
// Console commands for flying the plane from scripts and tests:
//   touch N   presses the touch control, runs N frames, releases it: the same
//             as `press`, `frames N`, `release` (N = 0 taps within one frame)

#include "engine/Console.h"

namespace game {

// Adds `touch` to the console; false if the name was taken.
bool RegisterFlightCommands(engine::Console& console);

}  // namespace game
