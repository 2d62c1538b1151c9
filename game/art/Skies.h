#pragma once
// The shop's sky backgrounds, made in code. Background 0 is the game's own
// sky (the renderer's gradient); the others are painted images that the
// renderer stretches over the screen behind the world: a sunset with its sun,
// a starry night with a moon, an aurora, a pastel dawn and a dusk.

#include <string_view>

#include "engine/Render.h"

namespace game {

inline constexpr int kSkyCount = 6;

// "Day", "Sunset", "Starry Night", "Aurora", "Dawn", "Dusk".
std::string_view SkyName(int index);

// A fresh sky material for a background index: 0 is `daySky` as given (the
// scene's own sky), the others carry their painted image under a white base
// colour. Null for an index outside 0..kSkyCount - 1. Same pixels every time.
engine::MaterialRef SkyMaterial(int index, const engine::Material& daySky);

}  // namespace game
