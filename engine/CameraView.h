#pragma once
// The camera's clip matrix and view frustum, written once: the visibility pass
// (what the game calls seen, which decides deaths and refills) and the renderer
// (what is drawn) both take them from here, so the two always agree but for
// the camera's shake, which only the drawing carries.

#include "engine/Math.h"
#include "engine/Mesh.h"

namespace engine {

class Camera;

// Planes (xyz unit normal pointing inwards, w offset) of the frustum of a
// projection-times-view matrix, for OpenGL clip depth.
struct Frustum {
  Vec4 planes[6];
  static Frustum Of(const Mat4& clip);
  // A box is out when its corner furthest along a plane's normal is still
  // behind it (conservative: a box near a frustum corner may count as seen).
  bool Touches(const Bounds& b) const;
};

// The camera's perspective at the given width / height, clamped to something
// drawable (fov 0.01..179 degrees, aspect and near at least 1e-4, far beyond near).
Mat4 ProjectionAt(const Camera& camera, float aspect);
// ProjectionAt(camera, aspect) * camera.View().
Mat4 ViewProjection(const Camera& camera, float aspect);
// ProjectionAt(camera, aspect) * camera.SteadyView(): what the game counts as seen.
Mat4 SteadyViewProjection(const Camera& camera, float aspect);

}  // namespace engine
