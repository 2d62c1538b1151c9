#pragma once
// Console commands for replays:
//   replay save NAME   writes the session so far to NAME in the data folder
//   replay status      prints {"replay": {"recording": B, "playing": B,
//                      "inputs": N, "frame": F, "best": S}}, and in a
//                      playback "failure": why it stopped ("" while it matches)
//   replay watch       plays the kept best run back (after the next frame)
//   daily              moves to today's daily tower (after the next frame)
//   daily status       prints {"daily": {"daily": B, "day": "YYYY-MM-DD", "best": N}}

#include "engine/Console.h"

namespace game {

// Adds `replay` and `daily`; false if a name was taken.
bool RegisterReplayCommands(engine::Console& console);

}  // namespace game
