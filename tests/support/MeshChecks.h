#pragma once
// Geometry checks shared by the mesh tests: index sanity, unit normals that
// agree with the winding, watertightness by matching edges between faces, and
// the signed volume that tells outward winding from inward.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/Mesh.h"

namespace meshchecks {

using engine::Mesh;
using engine::Vec3;

// Indices in range, whole triangles, one normal (unit length) and one uv per
// position, each face normal on the side its winding says.
inline ::testing::AssertionResult WellFormed(const Mesh& m) {
  if (m.positions.empty()) return ::testing::AssertionFailure() << m.name << ": no positions";
  if (m.indices.empty() || m.indices.size() % 3 != 0)
    return ::testing::AssertionFailure() << m.name << ": index count " << m.indices.size();
  if (m.normals.size() != m.positions.size())
    return ::testing::AssertionFailure() << m.name << ": normals " << m.normals.size();
  if (!m.uvs.empty() && m.uvs.size() != m.positions.size())
    return ::testing::AssertionFailure() << m.name << ": uvs " << m.uvs.size();
  for (uint32_t i : m.indices)
    if (i >= m.positions.size()) return ::testing::AssertionFailure() << m.name << ": index " << i;
  for (const Vec3& n : m.normals)
    if (std::fabs(glm::length(n) - 1.0f) > 1e-4f)
      return ::testing::AssertionFailure() << m.name << ": normal length " << glm::length(n);
  for (size_t k = 0; k < m.indices.size(); k += 3) {
    const Vec3 a = m.positions[m.indices[k]], b = m.positions[m.indices[k + 1]],
               c = m.positions[m.indices[k + 2]];
    const Vec3 face = glm::cross(b - a, c - a);
    if (glm::length(face) < 1e-12f)
      return ::testing::AssertionFailure() << m.name << ": degenerate";
    for (int j = 0; j < 3; ++j)
      if (glm::dot(glm::normalize(face), m.normals[m.indices[k + j]]) < 0.5f)
        return ::testing::AssertionFailure()
               << m.name << ": normal disagrees with winding at " << k;
  }
  if (glm::any(glm::greaterThan(m.bounds.min, m.bounds.max)))
    return ::testing::AssertionFailure() << m.name << ": inverted bounds";
  return ::testing::AssertionSuccess();
}

// Every directed edge is matched by the reverse edge of another face, comparing
// positions (the faces do not share vertices), so the surface has no holes and
// a consistent orientation.
inline ::testing::AssertionResult Watertight(const Mesh& m) {
  using Key = std::tuple<long, long, long, long, long, long>;
  auto q = [](float v) { return std::lround(v * 1e4f); };
  std::map<Key, int> edges;
  for (size_t k = 0; k < m.indices.size(); k += 3) {
    for (int j = 0; j < 3; ++j) {
      const Vec3 a = m.positions[m.indices[k + size_t(j)]];
      const Vec3 b = m.positions[m.indices[k + size_t((j + 1) % 3)]];
      edges[{q(a.x), q(a.y), q(a.z), q(b.x), q(b.y), q(b.z)}] += 1;
    }
  }
  // A long edge may meet several shorter collinear ones (T-junctions never
  // appear in these builders), so count matches exactly.
  for (const auto& [key, count] : edges) {
    const auto [ax, ay, az, bx, by, bz] = key;
    const auto it = edges.find({bx, by, bz, ax, ay, az});
    const int back = it == edges.end() ? 0 : it->second;
    if (back != count)
      return ::testing::AssertionFailure()
             << m.name << ": open or mis-wound edge (" << ax << "," << ay << "," << az << ")->("
             << bx << "," << by << "," << bz << ") x" << count << " vs " << back;
  }
  return ::testing::AssertionSuccess();
}

// Positive when the triangles wind counter-clockwise seen from outside.
inline double SignedVolume(const Mesh& m) {
  double v = 0;
  for (size_t k = 0; k + 2 < m.indices.size(); k += 3) {
    const glm::dvec3 a(m.positions[m.indices[k]]), b(m.positions[m.indices[k + 1]]),
        c(m.positions[m.indices[k + 2]]);
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

inline Vec3 Size(const Mesh& m) {
  return m.bounds.max - m.bounds.min;
}

}  // namespace meshchecks
