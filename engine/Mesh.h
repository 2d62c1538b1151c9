#pragma once
// Triangle meshes built in code. The renderer uploads them once (by id); the
// physics uses their bounds for mesh colliders; visibility uses the bounds too.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct Bounds {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
};

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // one per position
  std::vector<Vec2> uvs;      // one per position, or empty
  std::vector<uint32_t> indices;  // triangles, counter-clockwise when seen from outside
  Bounds bounds;
  float boundsRadius = 0;  // half the diagonal of bounds: a sphere around them
  uint32_t id = 0;         // unique per mesh, assigned by Finish()

  // Computes bounds (and flat normals if none were given) and assigns the id.
  void Finish();
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace engine
