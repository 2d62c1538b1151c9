#pragma once
// The UI's icons, drawn in code as signed distance functions, so they bake
// into the same distance-field atlas as the letters: one texture, crisp at any
// size, tinted by the image's colour, batched with the text around them.
//
// An icon lives in a box from -1 to 1 (y up); its distance is in those units,
// negative inside. Image::sprite names one of these.

#include <cstddef>
#include <string_view>

#include "engine/Math.h"

namespace render {

struct Icon {
  const char* name;
  float (*distance)(engine::Vec2 p);
};

// Every icon the renderer knows, in a fixed order.
const Icon* Icons(size_t& count);
// The icon of that name, or null.
const Icon* FindIcon(std::string_view name);

}  // namespace render
