#include "game/art/Skies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace game {

namespace {

using engine::Vec3;

// Portrait, a quarter of a small phone's pixels: smooth gradients scale up
// without showing it, and it costs a few milliseconds to paint.
constexpr int kWidth = 180;
constexpr int kHeight = 320;

constexpr std::array<std::string_view, kSkyCount> kNames = {"Day",  "Sunset", "Starry Night",
                                                            "Aurora", "Dawn", "Dusk"};

float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

uint32_t Hash(uint32_t x, uint32_t y) {
  uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

// Three stops from the top (t = 0) through the middle to the bottom (t = 1).
Vec3 Gradient(float t, Vec3 top, Vec3 mid, Vec3 bottom, float midAt) {
  return t < midAt ? glm::mix(top, mid, Smooth(0, midAt, t)) : glm::mix(mid, bottom, Smooth(midAt, 1, t));
}

// A sparse field of stars, bright ones rarer, fading out towards `fadeAt`.
float Stars(int x, int y, float t, float fadeAt) {
  const uint32_t h = Hash(uint32_t(x), uint32_t(y));
  if ((h & 0xFF) > 3) return 0;
  const float brightness = 0.35f + 0.65f * float((h >> 8) & 0xFF) / 255.0f;
  return brightness * (1 - Smooth(fadeAt * 0.5f, fadeAt, t));
}

// A soft disc with a wide glow around it; positions in pixels.
float Disc(float x, float y, float cx, float cy, float radius) {
  const float d = std::hypot(x - cx, y - cy);
  return 1 - Smooth(radius - 1, radius + 1, d);
}
float Glow(float x, float y, float cx, float cy, float radius) {
  const float d = std::hypot(x - cx, y - cy) / radius;
  return std::exp(-d * d);
}

Vec3 Paint(int index, int px, int py) {
  const float x = float(px) + 0.5f;
  const float y = float(py) + 0.5f;
  const float u = x / kWidth;
  const float t = y / kHeight;  // 0 at the top
  switch (index) {
    case 1: {  // sunset
      Vec3 c = Gradient(t, {0.22f, 0.2f, 0.48f}, {0.93f, 0.45f, 0.52f}, {1.0f, 0.76f, 0.42f}, 0.55f);
      c += Vec3(1.0f, 0.75f, 0.45f) * 0.55f * Glow(x, y, kWidth * 0.68f, kHeight * 0.7f, 60);
      c = glm::mix(c, Vec3(1.0f, 0.95f, 0.8f), Disc(x, y, kWidth * 0.68f, kHeight * 0.7f, 17));
      return c;
    }
    case 2: {  // starry night with a crescent moon
      Vec3 c = Gradient(t, {0.02f, 0.03f, 0.1f}, {0.05f, 0.08f, 0.22f}, {0.14f, 0.18f, 0.38f}, 0.6f);
      c += Vec3(Stars(px, py, t, 0.85f));
      const float moon = Disc(x, y, kWidth * 0.27f, kHeight * 0.16f, 14) *
                         (1 - Disc(x, y, kWidth * 0.27f + 7, kHeight * 0.16f - 4, 12));
      c += Vec3(0.6f, 0.65f, 0.8f) * 0.25f * Glow(x, y, kWidth * 0.27f, kHeight * 0.16f, 40);
      return glm::mix(c, Vec3(0.97f, 0.95f, 0.85f), moon);
    }
    case 3: {  // aurora: green curtains over a dark sky
      Vec3 c = Gradient(t, {0.01f, 0.04f, 0.09f}, {0.03f, 0.1f, 0.16f}, {0.06f, 0.2f, 0.26f}, 0.6f);
      c += Vec3(Stars(px, py, t, 0.6f)) * 0.7f;
      const float centre = 0.32f + 0.07f * std::sin(u * 6.3f + std::sin(u * 13.0f));
      const float band = std::exp(-std::pow((t - centre) / 0.11f, 2.0f));
      const float rays = 0.55f + 0.45f * std::sin(u * 47.0f + 3 * std::sin(u * 9.0f));
      const float fall = Smooth(centre + 0.2f, centre - 0.05f, t);  // curtains hang down
      c += Vec3(0.15f, 0.95f, 0.55f) * band * rays * 0.8f;
      c += Vec3(0.45f, 0.25f, 0.75f) * fall * band * 0.35f;
      return c;
    }
    case 4: {  // pastel dawn, the sun just up
      Vec3 c = Gradient(t, {0.52f, 0.68f, 0.95f}, {0.85f, 0.8f, 0.92f}, {1.0f, 0.84f, 0.72f}, 0.5f);
      c += Vec3(1.0f, 0.9f, 0.7f) * 0.5f * Glow(x, y, kWidth * 0.35f, kHeight * 0.86f, 70);
      c = glm::mix(c, Vec3(1.0f, 0.97f, 0.88f), Disc(x, y, kWidth * 0.35f, kHeight * 0.86f, 20));
      return c;
    }
    case 5: {  // dusk: violet above, a last orange band low down
      Vec3 c = Gradient(t, {0.12f, 0.06f, 0.25f}, {0.4f, 0.18f, 0.45f}, {0.98f, 0.5f, 0.3f}, 0.7f);
      c += Vec3(Stars(px, py, t, 0.45f)) * 0.8f;
      return c;
    }
    default:
      return Vec3(0);
  }
}

}  // namespace

std::string_view SkyName(int index) {
  return index >= 0 && index < kSkyCount ? kNames[size_t(index)] : std::string_view();
}

engine::MaterialRef SkyMaterial(int index, const engine::Material& daySky) {
  if (index < 0 || index >= kSkyCount) return nullptr;
  auto m = std::make_shared<engine::Material>(daySky);
  if (index == 0) return m;
  m->name = "Sky" + std::string(kNames[size_t(index)]);
  m->baseColor = engine::Color(1);
  // Painted when first drawn: the shop opening, or the sky put on.
  m->baseMap = engine::MakePaintedTexture(m->name, kWidth, kHeight, [index] {
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Vec3 c = glm::clamp(Paint(index, x, y), Vec3(0), Vec3(1));
        uint8_t* p = &rgba[(size_t(y) * kWidth + size_t(x)) * 4];
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::lround(c[k] * 255));
        p[3] = 255;
      }
    return rgba;
  });
  return m;
}

}  // namespace game
