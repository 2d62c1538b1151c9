#pragma once
// The scene behind `skyfold --erase-settings`: one object carrying the
// settings eraser, which wipes the store at its first frame. The save files
// are left alone.

#include "engine/World.h"

namespace game {

// Builds the eraser into an empty world; ticking one frame does the wipe.
void BuildEraserScene(engine::World& world);

}  // namespace game
