// Pick-ups, mines and small effect pieces: chunky icons that read at a glance
// while they spin on the tower.

#include <cmath>

#include "engine/Meshes.h"
#include "game/art/ShapeParts.h"
#include "game/art/Shapes.h"

namespace game {

using engine::MeshBuilder;
using engine::MeshRef;
using engine::Vec2;
using engine::Vec3;
using shapes::AlongDirection;
using shapes::Place;

namespace {

constexpr float kTwoPi = 6.2831853f;

// The twelve corners of an icosahedron: evenly spread spike directions.
std::vector<Vec3> IcosahedronDirections() {
  const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vec3> dirs = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0},
                            {0, -1, g}, {0, 1, g}, {0, -1, -g}, {0, 1, -g},
                            {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
  for (Vec3& d : dirs) d = glm::normalize(d);
  return dirs;
}

}  // namespace

MeshRef Crystal() {
  // A six-sided brilliant: pointed pavilion below, flat table on top.
  const Vec2 profile[] = {{0, -0.36f}, {0.24f, 0.0f}, {0.14f, 0.16f}, {0, 0.16f}};
  MeshBuilder b("Crystal");
  b.Revolve(profile, 6, 90.0f, 450.0f);
  return b.Finish();
}

MeshRef Magnet() {
  MeshBuilder b("Magnet");
  // The bend: a square-section half ring, stood up in the x-y plane.
  const float r = 0.25f, t = 0.07f;
  const Vec2 profile[] = {{r - t, -t}, {r + t, -t}, {r + t, t}, {r - t, t}, {r - t, -t}};
  b.SetTransform(shapes::Pose(Vec3(0), engine::EulerDeg(-90, 0, 0)));
  b.Revolve(profile, 8, 0.0f, 180.0f, true);
  b.ResetTransform();
  // Legs and the wider pole pieces at their ends.
  const MeshRef leg = engine::Box({2 * t, 0.22f, 2 * t});
  const MeshRef pole = engine::Box({2 * t + 0.04f, 0.09f, 2 * t + 0.04f});
  for (float side : {-1.0f, 1.0f}) {
    Place(b, leg, {side * r, -0.11f, 0});
    Place(b, pole, {side * r, -0.245f, 0});
  }
  return b.Finish();
}

MeshRef ShieldBadge() {
  // A heater shield with a notch at the top, and a raised boss of the same shape.
  const Vec2 outline[] = {{0, -0.32f}, {0.26f, -0.08f}, {0.28f, 0.22f},  {0.14f, 0.28f},
                          {0, 0.24f},  {-0.14f, 0.28f}, {-0.28f, 0.22f}, {-0.26f, -0.08f}};
  Vec2 boss[std::size(outline)];
  for (size_t i = 0; i < std::size(outline); ++i) boss[i] = outline[i] * 0.6f + Vec2(0, -0.01f);
  MeshBuilder b("ShieldBadge");
  b.Extrude(outline, 0.08f);
  b.Extrude(boss, 0.14f);
  return b.Finish();
}

MeshRef LightningBolt() {
  const Vec2 outline[] = {{0.05f, 0.40f},   {0.22f, 0.40f},   {0.06f, 0.06f},  {0.18f, 0.06f},
                          {-0.12f, -0.40f}, {-0.02f, -0.04f}, {-0.14f, -0.04f}};
  MeshBuilder b("LightningBolt");
  b.Extrude(outline, 0.1f);
  return b.Finish();
}

MeshRef Mine() {
  MeshBuilder b("Mine");
  const float r = 0.3f;
  b.Append(*engine::Icosphere(r, 1));
  const MeshRef spike = engine::Cone(0.07f, 0.24f, 6);
  for (const Vec3& d : IcosahedronDirections()) {
    Place(b, spike, d * (r + 0.08f), AlongDirection(d));
  }
  return b.Finish();
}

MeshRef VerticalMine() {
  MeshBuilder b("VerticalMine");
  const float r = 0.22f, h = 0.9f;
  b.Append(*engine::Capsule(r, h, 10));
  const MeshRef spike = engine::Cone(0.06f, 0.2f, 6);
  // Three staggered rings of side spikes, plus one at each end.
  for (int ring = 0; ring < 3; ++ring) {
    const float y = (float(ring) - 1.0f) * 0.22f;
    for (int k = 0; k < 4; ++k) {
      const float a = kTwoPi * (float(k) + 0.5f * float(ring % 2)) / 4.0f;
      const Vec3 d(std::cos(a), 0, std::sin(a));
      Place(b, spike, d * (r + 0.07f) + Vec3(0, y, 0), AlongDirection(d));
    }
  }
  Place(b, spike, {0, h * 0.5f + 0.07f, 0});
  Place(b, spike, {0, -h * 0.5f - 0.07f, 0}, AlongDirection({0, -1, 0}));
  return b.Finish();
}

MeshRef EmptyCollectible() {
  return engine::Box({0.05f, 0.05f, 0.05f});
}

MeshRef BoostGate() {
  MeshBuilder b("BoostGate");
  b.SetTransform(shapes::Pose(Vec3(0), engine::EulerDeg(90, 0, 0)));
  b.Append(*engine::Torus(1.1f, 0.12f, 24, 6));
  b.ResetTransform();
  return b.Finish();
}

MeshRef ObstacleShard() {
  return engine::Prism(true, 0.18f, 0.16f, 0.06f);
}

}  // namespace game
