#pragma once
// Console commands for watching the boosts and pick-ups from scripts and tests:
//   repeats NAME  {"repeats": {"NAME": N}}: the repeating calls still live of
//                 the components on the live object NAME (a pick-up in flight
//                 has one per time a collection radius reached it)

#include "engine/Console.h"

namespace game {

// Adds `repeats` to the console; false if the name was taken.
bool RegisterHitsCommands(engine::Console& console);

}  // namespace game
