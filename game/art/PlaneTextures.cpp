/*
 * Paints the greyscale patterns that tint a plane's colour, and names them. One index ties the
 * parts together: it picks the entry in the name table and the case in Mask, so both must keep the
 * same order. PlaneTexture hands the engine a painter function, which asks Mask for the coverage
 * at each pixel's centre and turns it into a grey level. Index 0 has a name but no image.
 */
#include "game/art/PlaneTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

namespace {

// Over 4 repeats, 64 pixels give each repeat 16 whole pixels, so every repeat comes out identical.
// Keep this a multiple of kRepeats.
constexpr int kSize = 64;
constexpr float kRepeats = 4;  // the pattern repeats this often across the plane
constexpr float kMark = 0.55f;  // brightness of a mark: the colour darkened, never lost

constexpr std::array<std::string_view, kPlaneTextureCount> kNames = {
    "Plain", "Stripes", "Dots", "Chevrons", "Checks", "Waves", "Diamonds", "Stars"};

// The edges must differ, or this divides by zero; Mask keeps them 2 * kSoft apart.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// 1 where the pattern marks the cell at (u, v) in [0, 1) of one repeat.
float Mask(int index, float u, float v) {
  constexpr float kPi = 3.14159265f;
  constexpr float kSoft = 0.04f;
  switch (index) {
    case 1: {  // diagonal stripes
      // Wrapping the sum carries a stripe unbroken from one repeat into the next.
      const float s = std::fmod(u + v, 1.0f);
      return 1 - Smooth(0.25f - kSoft, 0.25f + kSoft, std::abs(s - 0.5f));
    }
    case 2: {  // dots
      const float d = std::hypot(u - 0.5f, v - 0.5f);
      return 1 - Smooth(0.22f - kSoft, 0.22f + kSoft, d);
    }
    case 3: {  // chevrons pointing along v
      const float s = std::fmod(v + std::abs(u - 0.5f) + 1.0f, 1.0f);
      return 1 - Smooth(0.2f - kSoft, 0.2f + kSoft, std::abs(s - 0.5f));
    }
    case 4:  // checks
      return (u < 0.5f) != (v < 0.5f) ? 1.0f : 0.0f;
    case 5: {  // waves
      const float s = v - 0.5f - 0.18f * std::sin(u * 2 * kPi);
      return 1 - Smooth(0.12f - kSoft, 0.12f + kSoft, std::abs(s));
    }
    case 6: {  // diamonds
      const float d = std::abs(u - 0.5f) + std::abs(v - 0.5f);
      return 1 - Smooth(0.3f - kSoft, 0.3f + kSoft, d);
    }
    case 7: {  // five-pointed stars
      const float x = u - 0.5f;
      const float y = v - 0.5f;
      const float a = std::atan2(y, x);
      const float r = std::hypot(x, y);
      // The outline's radius swings five times a turn, from 0.28 at the tips to 0.04 in the
      // notches.
      const float edge = 0.16f + 0.12f * std::cos(5 * a);
      return 1 - Smooth(edge - kSoft, edge + kSoft, r);
    }
    default:
      return 0;
  }
}

}  // namespace

std::string_view PlaneTextureName(int index) {
  return index >= 0 && index < kPlaneTextureCount ? kNames[size_t(index)] : std::string_view();
}

engine::TextureRef PlaneTexture(int index) {
  if (index <= 0 || index >= kPlaneTextureCount) return nullptr;
  // Painted when first drawn: most are seen only in the shop.
  return engine::MakePaintedTexture(
      "PlaneTexture" + std::string(kNames[size_t(index)]), kSize, kSize, [index] {
        std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
        for (int y = 0; y < kSize; ++y)
          for (int x = 0; x < kSize; ++x) {
            const float u = std::fmod((float(x) + 0.5f) / kSize * kRepeats, 1.0f);
            const float v = std::fmod((float(y) + 0.5f) / kSize * kRepeats, 1.0f);
            // Full coverage gives 0.55, stored as 140; none gives 1, stored as 255.
            const float shade = 1 - (1 - kMark) * Mask(index, u, v);
            const auto level = uint8_t(std::lround(shade * 255));
            uint8_t* p = &rgba[(size_t(y) * kSize + size_t(x)) * 4];
            p[0] = p[1] = p[2] = level;
            p[3] = 255;
          }
        return rgba;
      });
}

}  // namespace game
