#pragma once
// Accumulates faceted triangles into one Mesh. Every face gets its own vertices
// and its own normal, which gives the game its folded-paper, low-poly look; the
// few building blocks here (faces, revolved profiles, extruded outlines and
// whole meshes under a transform) are enough for every shape in the game.

#include <span>
#include <string>
#include <vector>

#include "engine/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name);

  // Applies to everything added afterwards, normals included. A mirroring
  // transform flips the winding so faces keep pointing outwards.
  void SetTransform(const Mat4& transform);
  void ResetTransform() { SetTransform(Mat4(1.0f)); }

  // One flat triangle, counter-clockwise seen from outside. Degenerate ones are dropped.
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {0, 1});
  // One flat planar quad, counter-clockwise seen from outside.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {1, 1},
            Vec2 ud = {0, 1});
  // The triangle seen from both sides (paper is thin): front and back faces.
  void DoubleSidedTriangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua = {0, 0}, Vec2 ub = {1, 0},
                           Vec2 uc = {0, 1});

  // Revolves a profile of (radius, y) points about the y axis, from startDeg
  // to endDeg (0 degrees is +x, 90 is +z). The profile runs counter-clockwise
  // in the (radius, y) plane, e.g. from the bottom pole up the outside to the
  // top pole; repeat its first point at the end to close it. A partial turn of
  // a closed profile gets flat caps at both ends when capEnds is set.
  void Revolve(std::span<const Vec2> profile, int segments, float startDeg = 0.0f,
               float endDeg = 360.0f, bool capEnds = false);

  // Extrudes a simple polygon in x-y (either winding, convex or not) along z,
  // centred on z = 0, with flat front and back faces.
  void Extrude(std::span<const Vec2> outline, float depth);

  // Copies a finished mesh in under the current transform.
  void Append(const Mesh& mesh);

  size_t VertexCount() const { return mesh_.positions.size(); }

  // Ear-clipping triangulation of a simple polygon (either winding); returns
  // index triples into the outline, counter-clockwise in x-y.
  static std::vector<uint32_t> Triangulate(std::span<const Vec2> outline);

  // Computes bounds and hands the mesh out; the builder is empty afterwards.
  MeshRef Finish();

 private:
  // A flat convex face from local-space corners (3 or 4), as a fan.
  void Face(std::span<const Vec3> corners, std::span<const Vec2> uvs);
  // A flat polygon in the plane of the profile, turned to face `outward` (local space).
  void CapPolygon(std::span<const Vec2> profile, float angleRad, Vec3 outward);

  Mesh mesh_;
  Mat4 transform_{1.0f};
  glm::mat3 normalMatrix_{1.0f};
  bool flips_ = false;
};

}  // namespace engine
