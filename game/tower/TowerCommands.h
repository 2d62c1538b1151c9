#pragma once
// Console commands for looking at the tower from scripts and tests:
//   children NAME  {"children": {"NAME": [{"name", "tag", "active", "pos"}, ...]}}
//                  the direct children of the live object NAME, in child order
//   pools          {"pools": {TAG: SIZE, ...}} for every pool built, in pool order
//   slider NAME    {"slider": {"NAME": {"value": V, "max": M}}} of the live slider
//                  object NAME (the stage bar is "StageSlider")

#include "engine/Console.h"

namespace game {

// Adds `children`, `pools` and `slider` to the console; false if a name was taken.
bool RegisterTowerCommands(engine::Console& console);

}  // namespace game
