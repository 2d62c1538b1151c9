/*
 * Describes each primitive with a few points and hands them to a fresh MeshBuilder, whose Finish
 * returns the shared mesh. Round shapes other than the icosphere are (radius, y) profiles revolved
 * a full turn, prisms are extruded outlines, and the rest are assembled face by face. Profiles run
 * counter-clockwise in the (radius, y) plane, because Revolve takes the outward side from that
 * direction.
 */
#include "engine/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "engine/MeshBuilder.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265359f;

// One box face: its outward axis and two in-plane axes with u x v = n.
struct BoxFace {
  Vec3 n, u, v;
};
// Keep u x v = n when editing a row: Box walks the corners in u, v order, and a wrong sign would
// turn that face inwards.
constexpr std::array<BoxFace, 6> kBoxFaces{{
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
}};

}  // namespace

MeshRef Box(Vec3 size) {
  MeshBuilder b("Box");
  const Vec3 h = size * 0.5f;
  for (const BoxFace& f : kBoxFaces) {
    // For size (2, 4, 6) the +x face has c = (1, 0, 0), u = (0, 0, -3) and v = (0, 2, 0), so its
    // first corner is (1, -2, 3).
    const Vec3 c = f.n * h, u = f.u * h, v = f.v * h;
    b.Quad(c - u - v, c + u - v, c + u + v, c - u + v);
  }
  return b.Finish();
}

MeshRef Sphere(float radius, int segments) {
  segments = std::max(segments, 4);
  const int rings = std::max(segments / 2, 2);
  std::vector<Vec2> profile;
  profile.reserve(size_t(rings) + 1);
  for (int k = 0; k <= rings; ++k) {
    const float t = -kPi * 0.5f + kPi * float(k) / float(rings);
    // Pole radii are set to exactly zero because the rounded cosine is not, and Revolve needs
    // coinciding corners there to form triangles. Eight segments give four rings and five profile
    // points.
    profile.push_back({k == 0 || k == rings ? 0.0f : radius * std::cos(t), radius * std::sin(t)});
  }
  MeshBuilder b("Sphere");
  b.Revolve(profile, segments);
  return b.Finish();
}

MeshRef Icosphere(float radius, int subdivisions) {
  const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vec3> verts = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0},
                             {0, -1, g}, {0, 1, g}, {0, -1, -g}, {0, 1, -g},
                             {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
  for (Vec3& v : verts) v = glm::normalize(v);
  std::vector<std::array<uint32_t, 3>> faces = {
      {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  // Every step multiplies the 20 faces by four, so the limit of 5 caps the mesh at 20480 faces.
  subdivisions = std::clamp(subdivisions, 0, 5);
  for (int s = 0; s < subdivisions; ++s) {
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
    auto mid = [&](uint32_t a, uint32_t c) {
      // The smaller index comes first, so both faces sharing an edge find the same midpoint
      // whichever way they name it.
      const auto key = std::minmax(a, c);
      const auto it = midpoints.find(key);
      if (it != midpoints.end()) return it->second;
      verts.push_back(glm::normalize(verts[a] + verts[c]));
      const uint32_t id = uint32_t(verts.size() - 1);
      midpoints.emplace(key, id);
      return id;
    };
    std::vector<std::array<uint32_t, 3>> next;
    next.reserve(faces.size() * 4);
    for (const auto& f : faces) {
      const uint32_t ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
      // Three corner triangles and a central one, all keeping the parent's winding.
      next.push_back({f[0], ab, ca});
      next.push_back({f[1], bc, ab});
      next.push_back({f[2], ca, bc});
      next.push_back({ab, bc, ca});
    }
    faces = std::move(next);
  }
  auto uv = [](Vec3 p) {
    // Longitude and latitude mapped to 0..1, so +x lands at (0.5, 0.5). The clamp matters because
    // rounding can push y just past 1, where asin gives NaN.
    return Vec2(0.5f + std::atan2(p.z, p.x) / (2 * kPi), 0.5f + std::asin(Clamp(p.y, -1, 1)) / kPi);
  };
  MeshBuilder b("Icosphere");
  for (const auto& f : faces) {
    Vec3 p0 = verts[f[0]], p1 = verts[f[1]], p2 = verts[f[2]];
    // The face table is trusted for shape, not for winding: turn each face outwards.
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), p0 + p1 + p2) < 0) std::swap(p1, p2);
    b.Triangle(p0 * radius, p1 * radius, p2 * radius, uv(p0), uv(p1), uv(p2));
  }
  return b.Finish();
}

MeshRef Capsule(float radius, float height, int segments) {
  segments = std::max(segments, 4);
  height = std::max(height, 2 * radius);
  const int quarter = std::max(segments / 4, 1);
  // Half the length of the straight wall: radius 0.5 and height 2 give 0.5.
  const float c = height * 0.5f - radius;
  std::vector<Vec2> profile;
  profile.reserve(size_t(quarter) * 2 + 2);
  for (int k = 0; k <= quarter; ++k) {
    const float t = -kPi * 0.5f + kPi * 0.5f * float(k) / float(quarter);
    profile.push_back({k == 0 ? 0.0f : radius * std::cos(t), -c + radius * std::sin(t)});
  }
  // Both arcs include their equator point, and the step between them forms the wall. At the
  // minimum height those points coincide and Revolve skips that step.
  for (int k = 0; k <= quarter; ++k) {
    const float t = kPi * 0.5f * float(k) / float(quarter);
    profile.push_back({k == quarter ? 0.0f : radius * std::cos(t), c + radius * std::sin(t)});
  }
  MeshBuilder b("Capsule");
  b.Revolve(profile, segments);
  return b.Finish();
}

MeshRef Cylinder(float radius, float height, int segments, bool capped) {
  const float h = height * 0.5f;
  MeshBuilder b("Cylinder");
  if (capped) {
    // Starting and ending on the axis makes the revolved profile include the bottom and top discs,
    // so no separate caps are needed.
    const Vec2 profile[] = {{0, -h}, {radius, -h}, {radius, h}, {0, h}};
    b.Revolve(profile, segments);
  } else {
    const Vec2 profile[] = {{radius, -h}, {radius, h}};
    b.Revolve(profile, segments);
  }
  return b.Finish();
}

MeshRef Cone(float radius, float height, int segments) {
  const float h = height * 0.5f;
  const Vec2 profile[] = {{0, -h}, {radius, -h}, {0, h}};
  MeshBuilder b("Cone");
  b.Revolve(profile, segments);
  return b.Finish();
}

MeshRef Torus(float majorRadius, float minorRadius, int segmentsU, int segmentsV) {
  segmentsV = std::max(segmentsV, 3);
  std::vector<Vec2> profile;
  profile.reserve(size_t(segmentsV) + 1);
  for (int k = 0; k <= segmentsV; ++k) {
    // The modulo makes the last point repeat the first exactly, closing the ring without rounding
    // error.
    const float t = 2 * kPi * float(k % segmentsV) / float(segmentsV);
    profile.push_back({majorRadius + minorRadius * std::cos(t), minorRadius * std::sin(t)});
  }
  MeshBuilder b("Torus");
  b.Revolve(profile, segmentsU);
  return b.Finish();
}

MeshRef Prism(bool triangular, float width, float height, float depth) {
  const float w = width * 0.5f, h = height * 0.5f;
  MeshBuilder b(triangular ? "TriangularPrism" : "HexagonalPrism");
  if (triangular) {
    const Vec2 outline[] = {{-w, -h}, {w, -h}, {0, h}};
    b.Extrude(outline, depth);
  } else {
    Vec2 outline[6];
    const float s60 = std::sin(kPi / 3);
    for (int k = 0; k < 6; ++k) {
      const float a = kPi / 3 * float(k);
      // A regular hexagon's corners reach only sin 60 degrees, about 0.866, in y. Dividing by that
      // stretches them to the full height.
      outline[k] = {w * std::cos(a), h * std::sin(a) / s60};
    }
    b.Extrude(outline, depth);
  }
  return b.Finish();
}

MeshRef Quad(float width, float height) {
  const float w = width * 0.5f, h = height * 0.5f;
  MeshBuilder b("Quad");
  b.Quad({-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0});
  return b.Finish();
}

MeshRef Tube(float innerRadius, float outerRadius, float height, int segments) {
  const float h = height * 0.5f;
  // Sorting the radii keeps the profile counter-clockwise if they arrive swapped, so the inner
  // wall still faces the axis.
  const float ri = std::min(innerRadius, outerRadius), ro = std::max(innerRadius, outerRadius);
  const Vec2 profile[] = {{ri, -h}, {ro, -h}, {ro, h}, {ri, h}, {ri, -h}};
  MeshBuilder b("Tube");
  b.Revolve(profile, segments);
  return b.Finish();
}

}  // namespace engine
