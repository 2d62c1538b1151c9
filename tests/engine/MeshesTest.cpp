/*
 * Runs the same checks over a table of primitive shapes: size, centring on the origin, closedness
 * and enclosed volume. Each table entry carries its own builder and expected numbers, so a new
 * shape needs only a new entry. Separate tests below cover what the table cannot express, such as
 * flat shading and unique ids.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Meshes.h"
#include "support/MeshChecks.h"

namespace engine {
namespace {

using meshchecks::SignedVolume;
using meshchecks::Size;
using meshchecks::Watertight;
using meshchecks::WellFormed;

constexpr float kPi = 3.14159265f;

struct PrimitiveCase {
  const char* name;
  std::function<MeshRef()> build;
  // Full extents along x, y and z, not half sizes: a cylinder of radius 1 and height 2 is {2, 2,
  // 2}.
  Vec3 size;
  bool closed;
  double volume;     // expected enclosed volume (closed shapes)
  double tolerance;  // relative: low-poly shapes sit inside their smooth ideal
};

// Polygon area of a regular n-gon of circumradius r: what a faceted circle encloses.
double NGonArea(int n, double r) {
  // For 16 sides and radius 1 this is about 3.061 against pi for the true circle, which lets the
  // cylinder, cone and tube be checked to 1e-4.
  return 0.5 * n * r * r * std::sin(2 * kPi / n);
}

// Curved shapes state the smooth volume and a loose tolerance. The capsule of radius 0.5 and
// height 2 is a cylinder of height 1 (0.7854) plus a sphere (0.5236), giving 1.3090.
const PrimitiveCase kCases[] = {
    {"Box",
     [] {
       return Box({1, 2, 3});
     },
     {1, 2, 3},
     true,
     6.0,
     1e-5},
    {"Sphere", [] { return Sphere(1, 16); }, {2, 2, 2}, true, 4.18879, 0.10},
    {"Icosphere", [] { return Icosphere(1, 2); }, {2, 2, 2}, true, 4.18879, 0.05},
    {"Capsule", [] { return Capsule(0.5f, 2, 16); }, {1, 2, 1}, true, 1.30900, 0.08},
    {"Cylinder",
     [] { return Cylinder(1, 2, 16, true); },
     {2, 2, 2},
     true,
     NGonArea(16, 1) * 2,
     1e-4},
    {"OpenCylinder", [] { return Cylinder(1, 2, 16, false); }, {2, 2, 2}, false, 0, 0},
    {"Cone", [] { return Cone(1, 2, 16); }, {2, 2, 2}, true, NGonArea(16, 1) * 2 / 3, 1e-4},
    {"Torus", [] { return Torus(1, 0.25f, 24, 12); }, {2.5f, 0.5f, 2.5f}, true, 1.23370, 0.06},
    {"TriangularPrism", [] { return Prism(true, 1, 1, 2); }, {1, 1, 2}, true, 1.0, 1e-5},
    {"HexagonalPrism", [] { return Prism(false, 2, 1.5f, 1); }, {2, 1.5f, 1}, true, 2.25, 1e-4},
    {"Quad", [] { return Quad(2, 1); }, {2, 1, 0}, false, 0, 0},
    {"Tube",
     [] { return Tube(0.5f, 1, 2, 16); },
     {2, 2, 2},
     true,
     (NGonArea(16, 1) - NGonArea(16, 0.5)) * 2,
     1e-4},
};

// GoogleTest finds this by argument type and prints the shape's name in failures instead of raw
// bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
  *os << c.name;
}

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, IsWellFormedWithRequestedSize) {
  const PrimitiveCase& c = GetParam();
  const MeshRef mesh = c.build();
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(WellFormed(*mesh));
  EXPECT_NE(mesh->id, 0u);
  const Vec3 size = Size(*mesh);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.size[k], 1e-4f) << "axis " << k;
  const Vec3 centre = mesh->bounds.Center();
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(centre[k], 0.0f, 1e-4f) << "axis " << k;
}

TEST_P(PrimitiveTest, ClosedShapesAreWatertightAndWindOutwards) {
  const PrimitiveCase& c = GetParam();
  const MeshRef mesh = c.build();
  if (!c.closed) {
    // Open surfaces must show their holes, or the check below proves nothing.
    EXPECT_FALSE(Watertight(*mesh));
    return;
  }
  EXPECT_TRUE(Watertight(*mesh));
  const double v = SignedVolume(*mesh);
  EXPECT_GT(v, 0.0);
  // The tolerance is a share of the volume: the sphere may be off by 10 percent of 4.18879, about
  // 0.42.
  EXPECT_NEAR(v, c.volume, c.volume * c.tolerance + 1e-6);
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(All, PrimitiveTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshesTest, QuadFacesPlusZ) {
  const MeshRef quad = Quad(1, 1);
  for (const Vec3& n : quad->normals) EXPECT_NEAR(n.z, 1.0f, 1e-6f);
  ASSERT_EQ(quad->uvs.size(), quad->positions.size());
}

TEST(MeshesTest, FacesDoNotShareVerticesSoShadingIsFlat) {
  // A flat-shaded box has four corners per face, each with that face's normal.
  const MeshRef box = Box({1, 1, 1});
  // Six faces of four corners, and two triangles of three indices per face.
  EXPECT_EQ(box->positions.size(), 24u);
  EXPECT_EQ(box->indices.size(), 36u);
  for (size_t i = 0; i < box->positions.size(); ++i) {
    const Vec3 p = box->positions[i], n = box->normals[i];
    // A normal averaged over the three faces meeting at a corner would give about 0.87 instead.
    EXPECT_NEAR(glm::dot(p, n), 0.5f, 1e-5f);  // each corner lies on its face's plane
  }
}

TEST(MeshesTest, CapsuleShorterThanItsDiameterBecomesASphere) {
  const MeshRef capsule = Capsule(0.5f, 0.2f, 8);
  // The two half spheres alone need a height of 1, so the requested 0.2 gives way.
  EXPECT_NEAR(Size(*capsule).y, 1.0f, 1e-4f);
  EXPECT_TRUE(Watertight(*capsule));
}

TEST(MeshesTest, EveryCallGetsItsOwnId) {
  // Equal arguments still make separate meshes, so an id stands for one mesh and not for its
  // shape.
  EXPECT_NE(Box({1, 1, 1})->id, Box({1, 1, 1})->id);
}

}  // namespace
}  // namespace engine
