/*
 * Turns a camera and an aspect ratio into a clip matrix, and a clip matrix into six planes for
 * testing boxes. Both view-projection functions share the same clamped projection and differ only
 * in the view they multiply in.
 */
#include "engine/CameraView.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>

#include "engine/Render.h"

namespace engine {

Frustum Frustum::Of(const Mat4& clip) {
  // glm indexes a matrix by column first, so a row has to be gathered across the four columns.
  auto row = [&clip](int r) { return Vec4(clip[0][r], clip[1][r], clip[2][r], clip[3][r]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Frustum f{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
  // Unit normals, so that a plane's value at a point is a distance.
  for (Vec4& p : f.planes) {
    const float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
  return f;
}

bool Frustum::Touches(const Bounds& b) const {
  for (const Vec4& p : planes) {
    const Vec3 far(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y,
                   p.z >= 0 ? b.max.z : b.min.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
  }
  return true;
}

Mat4 ProjectionAt(const Camera& camera, float aspect) {
  const float fov = Clamp(camera.fieldOfView, 0.01f, 179.0f);
  const float a = std::max(aspect, 1e-4f);
  const float n = std::max(camera.nearClip, 1e-4f);
  // With near at 1, far is at least 1.0011, so the depth range cannot collapse.
  const float f = std::max(camera.farClip, n * 1.001f + 1e-4f);
  return glm::perspectiveLH_NO(glm::radians(fov), a, n, f);
}

Mat4 ViewProjection(const Camera& camera, float aspect) {
  return ProjectionAt(camera, aspect) * camera.View();
}

Mat4 SteadyViewProjection(const Camera& camera, float aspect) {
  return ProjectionAt(camera, aspect) * camera.SteadyView();
}

}  // namespace engine
