// Clouds and the plane's soft effect shells.

#include <cstdint>

#include "engine/Meshes.h"
#include "game/art/ShapeParts.h"
#include "game/art/Shapes.h"

namespace game {

using engine::MeshBuilder;
using engine::MeshRef;
using engine::Vec3;
using shapes::Place;

namespace {

// A tiny hash-driven sequence, so each cloud variant looks the same every launch
// without touching the game's shared random generator.
struct CloudDice {
  uint32_t state;
  float Next(float lo, float hi) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
  }
};

}  // namespace

MeshRef Cloud(int variant) {
  CloudDice dice{0x9E3779B9u ^ (uint32_t(variant) * 0x85EBCA6Bu + 1u)};
  for (int k = 0; k < 3; ++k) dice.Next(0, 1);  // stir: neighbouring seeds start alike
  MeshBuilder b("Cloud");
  const MeshRef blob = engine::Icosphere(1.0f, 1);
  const int blobs = 3 + int(dice.Next(0, 2.99f));
  // Blobs strung along x, biggest near the middle, squashed a little in y.
  for (int k = 0; k < blobs; ++k) {
    const float t = blobs == 1 ? 0.0f : float(k) / float(blobs - 1) * 2.0f - 1.0f;
    const float radius = (1.0f - 0.45f * t * t) * dice.Next(0.8f, 1.1f);
    const Vec3 at(t * 1.5f + dice.Next(-0.15f, 0.15f), radius * 0.3f + dice.Next(-0.1f, 0.1f),
                  dice.Next(-0.3f, 0.3f));
    Place(b, blob, at, engine::EulerDeg(0, dice.Next(0, 360), 0),
          Vec3(radius, radius * 0.75f, radius));
  }
  return b.Finish();
}

MeshRef HaloRing(float radius) {
  return engine::Torus(radius, radius * 0.04f, 32, 6);
}

MeshRef ShieldBubble(float radius) {
  return engine::Icosphere(radius, 2);
}

}  // namespace game
