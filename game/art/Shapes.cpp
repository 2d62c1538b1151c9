// The tower, its obstacles and the pool-tag table. Pick-ups, planes and the sky
// live in their own source files.

#include "game/art/Shapes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Meshes.h"
#include "game/art/ShapeParts.h"

namespace game {

using engine::MeshBuilder;
using engine::MeshRef;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using shapes::Place;

namespace {

Quat Yaw(float deg) {
  return engine::EulerDeg(0, deg, 0);
}
// Lays an outline drawn in x-y flat: its y becomes z and its depth becomes y.
Quat LieFlat() {
  return engine::EulerDeg(90, 0, 0);
}

// Ring bands of the tower: the first band's bottom edge and the spacing.
constexpr float kBandPitch = 4.6f;
constexpr float kBandHeight = 0.6f;
constexpr float kBandRise = 0.15f;

// The tower's panels: how many go round it, and their rows, half a band
// pitch tall, so every band sits in the middle of a row and every plate
// in the middle of a panel of the next.
constexpr float kPanelsAround = 16;
constexpr float kPanelRow = kBandPitch * 0.5f;

// Gives the chunk's faces the panel grid as uv (u: panels round from +x,
// v: rows up from the first band's row) and rounds the shading of every face
// that looks straight out from the axis, so the tower shades across its
// curve instead of in 32 flat strips.
void PanelTheTower(engine::Mesh& mesh, float firstBand) {
  constexpr float kTurn = 6.2831853f;
  const float rowBase = firstBand - kPanelRow * 0.5f;
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 p = mesh.positions[i];
    float turn = std::atan2(p.z, p.x) / kTurn;
    if (turn < 0) turn += 1;
    mesh.uvs[i] = {turn * kPanelsAround, (p.y - rowBase) / kPanelRow};
    const float r = std::hypot(p.x, p.z);
    if (r < 1e-4f) continue;
    const Vec3 radial(p.x / r, 0, p.z / r);
    Vec3& n = mesh.normals[i];
    if (std::abs(n.y) < 0.05f && glm::dot(n, radial) > 0.97f) n = radial;
  }
  // A face across the start of the turn would run its u back through every
  // panel: its corners before the turn's end count on past the last panel.
  for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
    float lo = kPanelsAround, hi = 0;
    for (size_t c = 0; c < 3; ++c) {
      const float u = mesh.uvs[mesh.indices[k + c]].x;
      lo = std::min(lo, u);
      hi = std::max(hi, u);
    }
    if (hi - lo <= kPanelsAround * 0.5f) continue;
    for (size_t c = 0; c < 3; ++c) {
      Vec2& uv = mesh.uvs[mesh.indices[k + c]];
      if (uv.x < kPanelsAround * 0.5f) uv.x += kPanelsAround;
    }
  }
}

// The arches placed by the pool tags sit on the tower and reach out past the
// plane's flight circle.
constexpr float kArchThickness = 2.5f;
constexpr float kArchRadius = kTowerRadius + kArchThickness * 0.5f;
constexpr float kArchHeight = 1.0f;

MeshRef PoolArch(float angleDeg, bool mirrored) {
  return Arch(kArchRadius, angleDeg, kArchHeight, kArchThickness, mirrored);
}

// A flat convex face (3 or 4 corners in order round it), wound to face away
// from the origin: for shapes that are convex about their centre.
void OutwardFace(MeshBuilder& b, std::span<const Vec3> c) {
  Vec3 centre(0);
  for (const Vec3& p : c) centre += p;
  const bool flip = glm::dot(glm::cross(c[1] - c[0], c[2] - c[0]), centre) < 0;
  if (c.size() == 3) {
    flip ? b.Triangle(c[0], c[2], c[1]) : b.Triangle(c[0], c[1], c[2]);
  } else if (c.size() == 4) {
    flip ? b.Quad(c[0], c[3], c[2], c[1]) : b.Quad(c[0], c[1], c[2], c[3]);
  }
}

// A point from per-axis values, axis a taking x.
Vec3 OnAxes(int a, float x, int u, float y, int v, float z) {
  Vec3 p(0);
  p[a] = x;
  p[u] = y;
  p[v] = z;
  return p;
}

// A box of the given full size with its twelve edges chamfered by `bevel`:
// the narrow faces turn halfway between the big ones, so they catch the light
// and the edges read as solid. Its bounds are the plain box's.
MeshRef BevelledBox(Vec3 size, float bevel) {
  const Vec3 h = size * 0.5f;
  bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.5f);
  const Vec3 in = h - Vec3(bevel);
  MeshBuilder b("BevelledBox");
  constexpr float kSigns[] = {-1, 1};
  for (int a = 0; a < 3; ++a) {
    const int u = (a + 1) % 3, v = (a + 2) % 3;
    for (float s : kSigns) {
      // The big face across axis a.
      const Vec3 face[] = {OnAxes(a, s * h[a], u, -in[u], v, -in[v]),
                           OnAxes(a, s * h[a], u, in[u], v, -in[v]),
                           OnAxes(a, s * h[a], u, in[u], v, in[v]),
                           OnAxes(a, s * h[a], u, -in[u], v, in[v])};
      OutwardFace(b, face);
      // The chamfer between it and the face across axis u, running along v.
      for (float t : kSigns) {
        const Vec3 edge[] = {OnAxes(a, s * h[a], u, t * in[u], v, -in[v]),
                             OnAxes(a, s * h[a], u, t * in[u], v, in[v]),
                             OnAxes(a, s * in[a], u, t * h[u], v, in[v]),
                             OnAxes(a, s * in[a], u, t * h[u], v, -in[v])};
        OutwardFace(b, edge);
      }
    }
  }
  // A small triangle at each corner closes the chamfers.
  for (float sx : kSigns)
    for (float sy : kSigns)
      for (float sz : kSigns) {
        const Vec3 corner[] = {{sx * h.x, sy * in.y, sz * in.z},
                               {sx * in.x, sy * h.y, sz * in.z},
                               {sx * in.x, sy * in.y, sz * h.z}};
        OutwardFace(b, corner);
      }
  return b.Finish();
}

// A convex outline in x-y (either winding) extruded along z like
// MeshBuilder::Extrude, centred on z = 0, with the rims of its front and back
// chamfered by `bevel`: flat faces an inset outline, a slanted band round
// each, and the sides of the full outline between them. Its bounds are the
// plain extrusion's.
void BevelledExtrude(MeshBuilder& b, std::span<const Vec2> outline, float depth, float bevel) {
  const size_t n = outline.size();
  if (n < 3) return;
  std::vector<Vec2> out(outline.begin(), outline.end());
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 p = out[i], q = out[(i + 1) % n];
    area += p.x * q.y - q.x * p.y;
  }
  if (area < 0) std::reverse(out.begin(), out.end());
  const float zf = depth * 0.5f;
  bevel = std::clamp(bevel, 0.0f, zf * 0.9f);
  const float zs = zf - bevel;
  // Each corner moved in along both of its edges' inward normals.
  std::vector<Vec2> in(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 prev = glm::normalize(out[i] - out[(i + n - 1) % n]);
    const Vec2 next = glm::normalize(out[(i + 1) % n] - out[i]);
    const Vec2 np(-prev.y, prev.x), nn(-next.y, next.x);
    in[i] = out[i] + (np + nn) * (bevel / std::max(1 + glm::dot(np, nn), 0.1f));
  }
  for (size_t i = 1; i + 1 < n; ++i) {
    b.Triangle({in[0], zf}, {in[i], zf}, {in[i + 1], zf});
    b.Triangle({in[0], -zf}, {in[i + 1], -zf}, {in[i], -zf});
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    b.Quad({out[i], zs}, {out[j], zs}, {in[j], zf}, {in[i], zf});
    b.Quad({in[i], -zf}, {in[j], -zf}, {out[j], -zs}, {out[i], -zs});
    b.Quad({out[i], -zs}, {out[j], -zs}, {out[j], zs}, {out[i], zs});
  }
}

struct TagMesh {
  std::string_view tag;
  MeshRef (*build)();
};

// One row per pool tag; the order follows the placement tables.
constexpr TagMesh kTagMeshes[] = {
    {"StaticCubeSmall", [] { return CubeObstacle(kSmallObstacle, false); }},
    {"StaticCubeMedium", [] { return CubeObstacle(kMediumObstacle, false); }},
    {"StaticCubeLarge", [] { return CubeObstacle(kLargeObstacle, false); }},
    {"StaticCapsuleSmall", [] { return CapsuleObstacle(kSmallObstacle, false); }},
    {"StaticCapsuleMedium", [] { return CapsuleObstacle(kMediumObstacle, false); }},
    {"StaticCapsuleLarge", [] { return CapsuleObstacle(kLargeObstacle, false); }},
    {"StaticSpikeSmall", [] { return SpikeObstacle(kSmallObstacle, false); }},
    {"StaticSpikeMedium", [] { return SpikeObstacle(kMediumObstacle, false); }},
    {"StaticSpikeLarge", [] { return SpikeObstacle(kLargeObstacle, false); }},
    {"StaticBladeSmall", [] { return BladeObstacle(kSmallObstacle, false); }},
    {"StaticBladeMedium", [] { return BladeObstacle(kMediumObstacle, false); }},
    {"StaticBladeLarge", [] { return BladeObstacle(kLargeObstacle, false); }},
    {"StaticPipe", [] { return PipeObstacle(false); }},
    {"StaticTRI", [] { return PrismObstacle(false); }},
    {"DynamicCubeSmall", [] { return CubeObstacle(kSmallObstacle, true); }},
    {"DynamicCubeMedium", [] { return CubeObstacle(kMediumObstacle, true); }},
    {"DynamicCubeLarge", [] { return CubeObstacle(kLargeObstacle, true); }},
    {"DynamicCapsuleSmall", [] { return CapsuleObstacle(kSmallObstacle, true); }},
    {"DynamicCapsuleMedium", [] { return CapsuleObstacle(kMediumObstacle, true); }},
    {"DynamicCapsuleLarge", [] { return CapsuleObstacle(kLargeObstacle, true); }},
    {"DynamicSpikeSmall", [] { return SpikeObstacle(kSmallObstacle, true); }},
    {"DynamicSpikeMedium", [] { return SpikeObstacle(kMediumObstacle, true); }},
    {"DynamicSpikeLarge", [] { return SpikeObstacle(kLargeObstacle, true); }},
    {"DynamicBladeSmall", [] { return BladeObstacle(kSmallObstacle, true); }},
    {"DynamicBladeMedium", [] { return BladeObstacle(kMediumObstacle, true); }},
    {"DynamicBladeLarge", [] { return BladeObstacle(kLargeObstacle, true); }},
    {"DynamicPipe", [] { return PipeObstacle(true); }},
    {"DynamicTRI", [] { return PrismObstacle(true); }},
    {"StaticPoleDonut", [] { return PoleDonut(false); }},
    {"DynamicPoleDonut", [] { return PoleDonut(true); }},
    {"RotatingBlade", [] { return RotatingBlade(1); }},
    {"RotatingDoubleBlade", [] { return RotatingBlade(2); }},
    {"Arch25", [] { return PoolArch(25, false); }},
    {"Arch35", [] { return PoolArch(35, false); }},
    {"Arch45", [] { return PoolArch(45, false); }},
    {"Arch65", [] { return PoolArch(65, false); }},
    {"Arch90", [] { return PoolArch(90, false); }},
    {"Arch25Reversed", [] { return PoolArch(25, true); }},
    {"Arch35Reversed", [] { return PoolArch(35, true); }},
    {"Arch45Reversed", [] { return PoolArch(45, true); }},
    {"Arch65Reversed", [] { return PoolArch(65, true); }},
    // The placement list names the last reversed arch "Arch9Reversed"; it is
    // the mirror of Arch90, like its four siblings.
    {"Arch9Reversed", [] { return PoolArch(90, true); }},
    {"EmptyCollectible", [] { return EmptyCollectible(); }},
    {"Crystals", [] { return Crystal(); }},
    {"Magnets", [] { return Magnet(); }},
    {"Shields", [] { return ShieldBadge(); }},
    {"Lightning", [] { return LightningBolt(); }},
    {"Mines", [] { return Mine(); }},
    {"VerticalMines", [] { return VerticalMine(); }},
};

}  // namespace

MeshRef TowerChunk(float radius, float height) {
  const float half = height * 0.5f;
  std::vector<Vec2> profile;
  profile.push_back({radius, -half});
  // Bevelled bands at a fixed pitch, starting half a pitch in so both open
  // ends meet the next chunk at the plain radius.
  const int bands = std::max(int(height / kBandPitch), 1);
  std::vector<float> bandCentres;
  for (int k = 0; k < bands; ++k) {
    const float y0 = -half + kBandPitch * (float(k) + 0.5f) - kBandHeight * 0.5f;
    if (y0 + kBandHeight >= half) break;
    const float bevel = kBandRise;
    profile.push_back({radius, y0});
    profile.push_back({radius + kBandRise, y0 + bevel});
    profile.push_back({radius + kBandRise, y0 + kBandHeight - bevel});
    profile.push_back({radius, y0 + kBandHeight});
    bandCentres.push_back(y0 + kBandHeight * 0.5f);
  }
  profile.push_back({radius, half});

  MeshBuilder b("TowerChunk");
  b.Revolve(profile, 32);

  // Staggered plates between the bands, a quarter turn apart and offset row by
  // row, so the surface shows a pattern that visibly slides.
  const engine::MeshRef plate = engine::Box({1.6f, 2.2f, 0.16f});
  for (size_t row = 0; row + 1 < bandCentres.size(); ++row) {
    const float y = (bandCentres[row] + bandCentres[row + 1]) * 0.5f;
    const float start = (row % 2 == 0) ? 0.0f : 45.0f;
    for (int k = 0; k < 4; ++k) {
      const float angle = start + 90.0f * float(k);  // 0 is +x, turning towards +z
      const float a = glm::radians(angle);
      const Vec3 dir(std::cos(a), 0, std::sin(a));
      Place(b, plate, dir * (radius + 0.02f) + Vec3(0, y, 0), Yaw(90.0f - angle));
    }
  }
  auto mesh = std::make_shared<engine::Mesh>(*b.Finish());
  PanelTheTower(*mesh, bandCentres.empty() ? -half : bandCentres.front());
  return mesh;
}

MeshRef CubeObstacle(float size, bool moving) {
  MeshBuilder b(moving ? "DynamicCube" : "StaticCube");
  b.Append(*BevelledBox(Vec3(size), 0.09f * size));
  if (moving) b.Append(*BevelledBox({size * 1.08f, size * 0.16f, size * 1.08f}, 0.04f * size));
  return b.Finish();
}

MeshRef CapsuleObstacle(float size, bool moving) {
  MeshBuilder b(moving ? "DynamicCapsule" : "StaticCapsule");
  const float r = 0.35f * size;
  b.Append(*engine::Capsule(r, 1.4f * size, 12));
  if (moving) b.Append(*engine::Torus(r, 0.07f * size, 12, 6));
  return b.Finish();
}

MeshRef SpikeObstacle(float size, bool moving) {
  MeshBuilder b(moving ? "DynamicSpike" : "StaticSpike");
  const float s = size;
  const float plateTop = -0.34f * s;
  Place(b, engine::Cylinder(0.5f * s, 0.16f * s, 8), {0, -0.42f * s, 0});
  // A tall centre spike with shorter ones around it; the cones start just
  // inside the plate so the cluster reads as one piece.
  Place(b, engine::Cone(0.26f * s, 1.0f * s, 8), {0, plateTop + 0.48f * s, 0});
  const int around = moving ? 6 : 4;
  const MeshRef small = engine::Cone(0.15f * s, 0.55f * s, 6);
  for (int k = 0; k < around; ++k) {
    const float a = 6.2831853f * float(k) / float(around) + 0.785398f;
    Place(b, small, {0.3f * s * std::cos(a), plateTop + 0.255f * s, 0.3f * s * std::sin(a)});
  }
  return b.Finish();
}

MeshRef BladeObstacle(float size, bool moving) {
  MeshBuilder b(moving ? "DynamicBlade" : "StaticBlade");
  const float l = 1.1f * size, w = 0.24f * size;
  const Vec2 outline[] = {{-l, 0}, {-l + w, -w}, {l - w, -w}, {l, 0}, {l - w, w}, {-l + w, w}};
  b.SetTransform(shapes::Pose(Vec3(0), LieFlat()));
  BevelledExtrude(b, outline, 0.1f * size, 0.025f * size);
  b.ResetTransform();
  if (moving) b.Append(*engine::Cylinder(0.2f * size, 0.24f * size, 10));
  return b.Finish();
}

MeshRef PipeObstacle(bool moving) {
  MeshBuilder b(moving ? "DynamicPipe" : "StaticPipe");
  b.Append(*engine::Tube(0.32f, 0.46f, 1.6f, 12));
  if (moving) {
    // Flanges start inside the wall so the bore stays clean.
    const MeshRef flange = engine::Tube(0.4f, 0.58f, 0.16f, 12);
    Place(b, flange, {0, 0.72f, 0});
    Place(b, flange, {0, -0.72f, 0});
  }
  return b.Finish();
}

MeshRef PrismObstacle(bool moving) {
  MeshBuilder b(moving ? "DynamicTRI" : "StaticTRI");
  // Triangles pointing up, as engine::Prism makes them.
  auto prism = [&b](float width, float height, float depth, float bevel) {
    const float w = width * 0.5f, h = height * 0.5f;
    const Vec2 outline[] = {{-w, -h}, {w, -h}, {0, h}};
    BevelledExtrude(b, outline, depth, bevel);
  };
  prism(1.3f, 1.1f, 0.9f, 0.08f);
  if (moving) prism(1.5f, 1.27f, 0.16f, 0.04f);
  return b.Finish();
}

MeshRef PoleDonut(bool moving) {
  MeshBuilder b(moving ? "DynamicPoleDonut" : "StaticPoleDonut");
  b.Append(*engine::Cylinder(0.1f, 2.0f, 8));
  b.Append(*engine::Torus(0.55f, 0.2f, 16, 8));
  if (moving) {
    const MeshRef knob = engine::Box({0.16f, 0.16f, 0.16f});
    for (int k = 0; k < 4; ++k) {
      const float a = 1.5707963f * float(k);
      Place(b, knob, {0.76f * std::cos(a), 0, 0.76f * std::sin(a)}, Yaw(-90.0f * float(k)));
    }
  }
  return b.Finish();
}

MeshRef RotatingBlade(int blades, float towerRadius, float length) {
  blades = std::clamp(blades, 1, 2);
  MeshBuilder b(blades == 1 ? "RotatingBlade" : "RotatingDoubleBlade");
  // The collar starts a little inside the tower so no gap shows at its foot.
  b.Append(*engine::Tube(towerRadius - 0.1f, towerRadius + 0.35f, 0.7f, 32));
  const float root = towerRadius + 0.2f, tip = towerRadius + length;
  const Vec2 outline[] = {
      {-0.4f, root}, {0.4f, root}, {0.28f, tip - 0.35f}, {0, tip}, {-0.28f, tip - 0.35f}};
  for (int k = 0; k < blades; ++k) {
    b.SetTransform(shapes::Pose(Vec3(0), Yaw(180.0f * float(k)) * LieFlat()));
    BevelledExtrude(b, outline, 0.16f, 0.04f);
  }
  b.ResetTransform();
  return b.Finish();
}

MeshRef Arch(float radius, float angleDeg, float height, float thickness, bool mirrored) {
  angleDeg = std::clamp(angleDeg, 1.0f, 359.0f);
  const float ri = std::max(radius - thickness * 0.5f, 0.01f), ro = radius + thickness * 0.5f;
  const float h = height * 0.5f;
  const Vec2 profile[] = {{ri, -h}, {ro, -h}, {ro, h}, {ri, h}, {ri, -h}};
  const int segments = std::max(int(std::ceil(angleDeg / 5.0f)), 2);
  MeshBuilder b(mirrored ? "ArchReversed" : "Arch");
  // Built once and mirrored across x = 0, so the reversed arch is the exact image.
  if (mirrored) b.SetTransform(shapes::Pose(Vec3(0), engine::Identity(), Vec3(-1, 1, 1)));
  b.Revolve(profile, segments, 90.0f, 90.0f - angleDeg, true);
  return b.Finish();
}

MeshRef ObstacleMesh(std::string_view poolTag) {
  for (const TagMesh& entry : kTagMeshes) {
    if (entry.tag == poolTag) return entry.build();
  }
  engine::Log::Error("No mesh for pool tag \"" + std::string(poolTag) + "\"; using a marker box");
  return engine::Box({0.3f, 0.3f, 0.3f});
}

std::vector<std::string_view> ObstaclePoolTags() {
  std::vector<std::string_view> tags;
  tags.reserve(std::size(kTagMeshes));
  for (const TagMesh& entry : kTagMeshes) tags.push_back(entry.tag);
  return tags;
}

}  // namespace game
