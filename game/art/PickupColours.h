#pragma once
// The pick-ups' own colours, shared by the tower's models and the screens'
// icons, so a crystal is the one cyan wherever it shows: on the tower, beside
// the run's count, on the shop's prices and in the help.

#include "engine/Render.h"

namespace game {

inline constexpr engine::Color kCrystalColour{0.35f, 0.9f, 1.0f, 1};
// A deep teal, far from every obstacle colour (the palette's and the
// high-contrast set's), so a magnet never reads as a hazard.
inline constexpr engine::Color kMagnetColour{0.0f, 0.62f, 0.58f, 1};

}  // namespace game
