/*
 * Builds small meshes through the mesh builder and measures them: outlines are cut into triangles,
 * extruded, revolved or appended under a transform, and the finished mesh must be closed and
 * enclose the volume worked out by hand. The signed volume also tells the winding, since a solid
 * turned inside out comes out negative.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/MeshBuilder.h"
#include "engine/Meshes.h"
#include "support/MeshChecks.h"

namespace engine {
namespace {

using meshchecks::SignedVolume;
using meshchecks::Watertight;
using meshchecks::WellFormed;

// Adds up half the cross product of two edges of each triangle, which is its signed area, so a
// clockwise triangle fails by itself instead of quietly cancelling another.
float PolygonArea(std::span<const Vec2> pts, const std::vector<uint32_t>& tris) {
  float area = 0;
  for (size_t k = 0; k + 2 < tris.size(); k += 3) {
    const Vec2 a = pts[tris[k]], b = pts[tris[k + 1]], c = pts[tris[k + 2]];
    const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_GT(cross, 0.0f) << "triangle " << k / 3 << " is not counter-clockwise";
    area += cross * 0.5f;
  }
  return area;
}

// An L of area 3: one reflex corner, which a naive fan would get wrong.
const Vec2 kEll[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

TEST(MeshBuilderTest, TriangulatesConcaveOutlineInEitherWinding) {
  auto tris = MeshBuilder::Triangulate(kEll);
  // Six corners give four triangles, three indices each.
  EXPECT_EQ(tris.size(), 12u);
  EXPECT_NEAR(PolygonArea(kEll, tris), 3.0f, 1e-5f);

  std::vector<Vec2> clockwise(std::rbegin(kEll), std::rend(kEll));
  tris = MeshBuilder::Triangulate(clockwise);
  EXPECT_NEAR(PolygonArea(clockwise, tris), 3.0f, 1e-5f);
}

TEST(MeshBuilderTest, ExtrudedConcaveOutlineIsClosedSolid) {
  MeshBuilder b("Ell");
  b.Extrude(kEll, 0.5f);
  const MeshRef mesh = b.Finish();
  EXPECT_TRUE(WellFormed(*mesh));
  EXPECT_TRUE(Watertight(*mesh));
  // Area 3 times depth 0.5. The depth is centred on z = 0, hence the lower bound of -0.25.
  EXPECT_NEAR(SignedVolume(*mesh), 1.5, 1e-5);
  EXPECT_NEAR(mesh->bounds.min.z, -0.25f, 1e-6f);
}

TEST(MeshBuilderTest, MirroringTransformKeepsFacesOutward) {
  MeshBuilder b("Mirrored");
  // A negative scale reverses the winding of each triangle, so the builder has to turn them back
  // or the volume would be -3.
  b.SetTransform(glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)));
  b.Extrude(kEll, 1.0f);
  const MeshRef mesh = b.Finish();
  EXPECT_TRUE(WellFormed(*mesh));
  EXPECT_TRUE(Watertight(*mesh));
  EXPECT_NEAR(SignedVolume(*mesh), 3.0, 1e-5);
  EXPECT_NEAR(mesh->bounds.min.x, -2.0f, 1e-6f);
  EXPECT_NEAR(mesh->bounds.max.x, 0.0f, 1e-6f);
}

TEST(MeshBuilderTest, AppendCarriesNormalsThroughTheTransform) {
  const MeshRef box = Box({1, 1, 1});
  MeshBuilder b("Moved");
  b.SetTransform(glm::rotate(glm::translate(Mat4(1.0f), Vec3(5, 0, 0)), glm::radians(90.0f), kUp));
  b.Append(*box);
  // Replaces the earlier transform rather than adding to it: this box spans -1 to 1 in x with
  // volume 2, while the first keeps volume 1 and ends at 5.5.
  b.SetTransform(glm::scale(Mat4(1.0f), Vec3(-2, 1, 1)));  // mirrored and stretched
  b.Append(*box);
  const MeshRef mesh = b.Finish();
  EXPECT_TRUE(WellFormed(*mesh));
  EXPECT_TRUE(Watertight(*mesh));
  EXPECT_NEAR(SignedVolume(*mesh), 1.0 + 2.0, 1e-5);
  EXPECT_NEAR(mesh->bounds.max.x, 5.5f, 1e-5f);
  EXPECT_NEAR(mesh->bounds.min.x, -1.0f, 1e-5f);
}

TEST(MeshBuilderTest, PartialRevolveWithCapsIsClosedInBothDirections) {
  // A square band from radius 1 to 2, height 1, a quarter turn: volume = pi/4 * (4 - 1).
  const Vec2 profile[] = {{1, -0.5f}, {2, -0.5f}, {2, 0.5f}, {1, 0.5f}, {1, -0.5f}};
  // Sweeping backwards would flip the faces if the direction were ignored. Flat facets enclose
  // slightly less than the smooth 2.356, hence the wide tolerance.
  for (const auto& [from, to] : {std::pair{0.0f, 90.0f}, std::pair{90.0f, 0.0f}}) {
    MeshBuilder b("Band");
    b.Revolve(profile, 64, from, to, true);
    const MeshRef mesh = b.Finish();
    EXPECT_TRUE(WellFormed(*mesh)) << from << "->" << to;
    EXPECT_TRUE(Watertight(*mesh)) << from << "->" << to;
    EXPECT_NEAR(SignedVolume(*mesh), 3.14159 / 4 * 3, 0.01) << from << "->" << to;
  }
}

TEST(MeshBuilderTest, DegenerateFacesAreDropped) {
  MeshBuilder b("Flat");
  // Three points on one line have no area, so not even their vertices may be stored.
  b.Triangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
  EXPECT_EQ(b.VertexCount(), 0u);
  b.DoubleSidedTriangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
  const MeshRef mesh = b.Finish();
  EXPECT_EQ(mesh->indices.size(), 6u);
  EXPECT_TRUE(Watertight(*mesh));  // a two-sided sheet closes on itself
  EXPECT_NEAR(SignedVolume(*mesh), 0.0, 1e-9);
}

}  // namespace
}  // namespace engine
