#pragma once
// Console commands for the menus:
//   links   {"links": [URL, ...]}  every address opened since the last `links`
// The tap must outlive the console.

#include "engine/Console.h"
#include "engine/LinksTap.h"

namespace game {

// Adds `links` to the console; false if the name was taken.
bool RegisterMenuCommands(engine::Console& console, engine::LinksTap& links);

}  // namespace game
