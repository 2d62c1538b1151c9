#pragma once
// Console commands for replays:
//   replay save NAME   writes the session so far to NAME in the data folder
//   replay status      prints {"replay": {"recording": B, "playing": B,
//                      "inputs": N, "frame": F, "best": S}}

#include "engine/Console.h"

namespace game {

// Adds `replay`; false if the name was taken.
bool RegisterReplayCommands(engine::Console& console);

}  // namespace game
