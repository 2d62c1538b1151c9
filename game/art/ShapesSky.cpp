// Clouds and the plane's soft effect shells.

#include <cstdint>
#include <memory>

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

// Soft, not folded: each puff is a finely divided ball whose normals point
// out from its own centre, so the light rolls smoothly over it while the
// outline stays round.
MeshRef Cloud(int variant) {
  CloudDice dice{0x9E3779B9u ^ (uint32_t(variant) * 0x85EBCA6Bu + 1u)};
  for (int k = 0; k < 3; ++k) dice.Next(0, 1);  // stir: neighbouring seeds start alike
  static const MeshRef ball = engine::Icosphere(1.0f, 2);  // read only, for every cloud
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Cloud";
  auto puff = [&](Vec3 at, Vec3 radii) {
    const uint32_t base = uint32_t(mesh->positions.size());
    for (const Vec3& p : ball->positions) {
      const Vec3 unit = glm::normalize(p);
      mesh->positions.push_back(at + unit * radii);
      // The normal of an ellipsoid: the unit direction divided by the radii.
      mesh->normals.push_back(glm::normalize(unit / radii));
    }
    for (uint32_t i : ball->indices) mesh->indices.push_back(base + i);
  };
  // A row of puffs along x, biggest near the middle, squashed in y so the
  // cloud sits flat; then one or two smaller ones on top.
  const int row = 3 + int(dice.Next(0, 2.99f));
  for (int k = 0; k < row; ++k) {
    const float t = float(k) / float(row - 1) * 2.0f - 1.0f;
    const float r = (1.0f - 0.45f * t * t) * dice.Next(0.8f, 1.1f);
    puff(Vec3(t * 1.5f + dice.Next(-0.15f, 0.15f), r * 0.3f + dice.Next(-0.1f, 0.1f),
              dice.Next(-0.3f, 0.3f)),
         Vec3(r, r * 0.7f, r * 0.85f));
  }
  const int crown = 1 + int(dice.Next(0, 1.99f));
  for (int k = 0; k < crown; ++k) {
    const float r = dice.Next(0.55f, 0.75f);
    puff(Vec3(dice.Next(-0.7f, 0.7f), 0.75f + dice.Next(0, 0.15f), dice.Next(-0.2f, 0.2f)),
         Vec3(r, r * 0.8f, r));
  }
  mesh->Finish();
  return mesh;
}

MeshRef HaloRing(float radius) {
  return engine::Torus(radius, radius * 0.04f, 32, 6);
}

MeshRef ShieldBubble(float radius) {
  return engine::Icosphere(radius, 2);
}

}  // namespace game
