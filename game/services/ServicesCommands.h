#pragma once
// Console commands for looking at the game services from scripts and tests:
//   services  {"services": {"signedIn": B, "reported": [[KIND, ID, VALUE], ...],
//                           "unlocked": [ID, ...], "best": N}}
//             every report since the last `services` (KIND "achievement" or
//             "score"), the achievements the client holds as unlocked and the
//             best score of the leaderboard; IDs are the constants' names
// The tap must outlive the console.

#include "engine/Console.h"
#include "engine/GameServicesTap.h"

namespace game {

// Adds `services`; false if the name was taken.
bool RegisterServicesCommands(engine::Console& console, engine::GameServicesTap& tap);

}  // namespace game
