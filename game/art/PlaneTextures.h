#pragma once
// The shop's plane textures, made in code: light marks on white, so that the
// plane's colour (the material's base colour times the texture) still reads
// and the obstacles it matches stay obvious. Texture 0 is plain paper: no
// image at all. The paper planes share one planar map over their whole
// span, so a pattern lands alike on all five shapes.

#include <string_view>

#include "engine/Render.h"

namespace game {

inline constexpr int kPlaneTextureCount = 8;

// "Plain", "Stripes", "Dots", "Chevrons", "Checks", "Waves", "Diamonds", "Stars".
std::string_view PlaneTextureName(int index);

// The texture for a shop index; null for 0 (plain) and for an index outside
// 0..kPlaneTextureCount - 1. The same pixels come out every time.
engine::TextureRef PlaneTexture(int index);

}  // namespace game
