#pragma once
// Console commands for flying the plane from scripts and tests:
//   touch N   presses the touch control, runs N frames, releases it: the same
//             as `press`, `frames N`, `release` (N = 0 taps within one frame)
//   autopilot on|off
//             lets the test pilot (game/player/Autopilot) fly the live plane
//             through the touch control, or stops it (releasing the touch)

#include "engine/Console.h"

namespace game {

// Adds `touch` and `autopilot` to the console; false if a name was taken.
bool RegisterFlightCommands(engine::Console& console);

}  // namespace game
