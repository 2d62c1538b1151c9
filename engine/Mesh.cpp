/*
 * Turns filled-in vertex and index arrays into a usable mesh by deriving bounds, any needed
 * normals and a process-wide id that starts at 1.
 */
#include "engine/Mesh.h"

#include <atomic>

namespace engine {

void Mesh::Finish() {
  static std::atomic<uint32_t> nextId{1};
  if (!positions.empty()) {
    bounds.min = bounds.max = positions[0];
    for (const Vec3& p : positions) {
      bounds.min = glm::min(bounds.min, p);
      bounds.max = glm::max(bounds.max, p);
    }
  }
  if (normals.size() != positions.size()) {
    normals.assign(positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      const Vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
      // The cross product's length is twice the triangle's area, so larger triangles pull a shared
      // vertex's normal harder.
      const Vec3 n = glm::cross(b - a, c - a);
      for (int k = 0; k < 3; ++k) normals[indices[i + size_t(k)]] += n;
    }
    for (Vec3& n : normals) {
      const float len = glm::length(n);
      n = len > 0 ? n / len : kUp;
    }
  }
  boundsRadius = glm::length(bounds.Extents());
  id = nextId++;
}

}  // namespace engine
