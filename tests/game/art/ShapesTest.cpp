#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "engine/Log.h"
#include "engine/Meshes.h"
#include "game/art/Shapes.h"
#include "support/MeshChecks.h"

namespace game {
namespace {

using engine::MeshRef;
using engine::Vec3;
using meshchecks::SignedVolume;
using meshchecks::Size;
using meshchecks::Watertight;
using meshchecks::WellFormed;

// Every pool tag that the chunk placement hands out, as the placement names them.
const std::vector<std::string> kPoolTags = {"StaticCubeSmall",
                                            "StaticCubeMedium",
                                            "StaticCubeLarge",
                                            "StaticCapsuleSmall",
                                            "StaticCapsuleMedium",
                                            "StaticCapsuleLarge",
                                            "StaticSpikeSmall",
                                            "StaticSpikeMedium",
                                            "StaticSpikeLarge",
                                            "StaticBladeSmall",
                                            "StaticBladeMedium",
                                            "StaticBladeLarge",
                                            "StaticPipe",
                                            "StaticTRI",
                                            "DynamicCubeSmall",
                                            "DynamicCubeMedium",
                                            "DynamicCubeLarge",
                                            "DynamicCapsuleSmall",
                                            "DynamicCapsuleMedium",
                                            "DynamicCapsuleLarge",
                                            "DynamicSpikeSmall",
                                            "DynamicSpikeMedium",
                                            "DynamicSpikeLarge",
                                            "DynamicBladeSmall",
                                            "DynamicBladeMedium",
                                            "DynamicBladeLarge",
                                            "DynamicPipe",
                                            "DynamicTRI",
                                            "StaticPoleDonut",
                                            "DynamicPoleDonut",
                                            "RotatingBlade",
                                            "RotatingDoubleBlade",
                                            "Arch25",
                                            "Arch35",
                                            "Arch45",
                                            "Arch65",
                                            "Arch90",
                                            "Arch25Reversed",
                                            "Arch35Reversed",
                                            "Arch45Reversed",
                                            "Arch65Reversed",
                                            "Arch9Reversed",
                                            "EmptyCollectible",
                                            "Crystals",
                                            "Magnets",
                                            "Shields",
                                            "Lightning",
                                            "Mines",
                                            "VerticalMines"};

// Two meshes count as the same shape when vertex count and bounds agree.
using Signature = std::tuple<size_t, long, long, long, long, long, long>;
// Coordinates are rounded to thousandths and stored as integers, so the signature can be ordered
// in a set and tiny float noise does not make equal shapes look different. Meshes that differ only
// inside the same box with the same vertex count would still match.
Signature SignatureOf(const engine::Mesh& m) {
  auto q = [](float v) { return std::lround(v * 1000.0f); };
  return {m.positions.size(), q(m.bounds.min.x), q(m.bounds.min.y), q(m.bounds.min.z),
          q(m.bounds.max.x),  q(m.bounds.max.y), q(m.bounds.max.z)};
}

float Volume(const MeshRef& m) {
  return float(SignedVolume(*m));
}

// Takes each tag in turn and requires a closed mesh whose faces point outwards, which is what a
// positive signed volume shows, and a signature that no earlier tag has produced. The insert
// reports false in second when the signature is already there.
TEST(ShapesTest, EveryPoolTagHasItsOwnClosedOutwardMesh) {
  engine::Log::Clear();
  std::set<Signature> seen;
  seen.insert(SignatureOf(*ObstacleMesh("NoSuchTag")));  // the fallback must not collide either
  // Asking for an unknown tag writes an error line, so the log is cleared again; otherwise the
  // final check would fail even if every real tag were known.
  engine::Log::Clear();
  for (const std::string& tag : kPoolTags) {
    SCOPED_TRACE(tag);
    const MeshRef mesh = ObstacleMesh(tag);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(WellFormed(*mesh));
    EXPECT_TRUE(Watertight(*mesh));
    EXPECT_GT(SignedVolume(*mesh), 0.0);
    EXPECT_TRUE(seen.insert(SignatureOf(*mesh)).second) << "looks like another tag's mesh";
  }
  EXPECT_FALSE(engine::Log::HasErrors());
}

// The sets are compared without regard to order. A set swallows repeats, so the length of the
// original list is compared too: a tag listed twice would make known longer than ours.
TEST(ShapesTest, TagListMatchesThePlacementTags) {
  const auto known = ObstaclePoolTags();
  std::set<std::string> ours(known.begin(), known.end());
  std::set<std::string> expected(kPoolTags.begin(), kPoolTags.end());
  EXPECT_EQ(ours, expected);
  EXPECT_EQ(known.size(), ours.size()) << "a tag is listed twice";
}

// An unknown tag still yields a usable mesh, a box of 0.3 on each side, so callers get something
// to draw while the log tells of the mistake. The log is cleared before the call so that the error
// found must come from it, and afterwards so that it does not leak into later tests.
TEST(ShapesTest, UnknownTagGetsASmallBoxAndAnErrorLine) {
  engine::Log::Clear();
  const MeshRef mesh = ObstacleMesh("StaticCubeHuge");
  ASSERT_TRUE(mesh);
  const Vec3 size = Size(*mesh);
  EXPECT_NEAR(size.x, 0.3f, 1e-4f);
  EXPECT_NEAR(size.y, 0.3f, 1e-4f);
  EXPECT_NEAR(size.z, 0.3f, 1e-4f);
  EXPECT_TRUE(engine::Log::HasErrors());
  engine::Log::Clear();
}

// Lets one loop run over four builders with the same signature. The float is the size factor and
// the bool selects the moving look.
struct SizedFamily {
  const char* name;
  MeshRef (*build)(float, bool);
};
const SizedFamily kSizedFamilies[] = {{"Cube", CubeObstacle},
                                      {"Capsule", CapsuleObstacle},
                                      {"Spike", SpikeObstacle},
                                      {"Blade", BladeObstacle}};

// Size is measured as the diagonal of the bounding box. Each step from small to medium to large
// must lengthen it by more than a fifth; last starts at 0, so the first size only has to be larger
// than nothing. The moving look must have more vertices, yet a diagonal within 12 percent of the
// still one.
TEST(ShapesTest, SizesGrowAndMovingKindsCarryExtraDetail) {
  for (const SizedFamily& family : kSizedFamilies) {
    SCOPED_TRACE(family.name);
    float last = 0;
    for (float factor : {kSmallObstacle, kMediumObstacle, kLargeObstacle}) {
      const MeshRef still = family.build(factor, false), moving = family.build(factor, true);
      const float extent = glm::length(Size(*still));
      EXPECT_GT(extent, last * 1.2f);
      last = extent;
      EXPECT_GT(moving->positions.size(), still->positions.size());
      // The moving look adds detail without changing the obstacle's scale much.
      EXPECT_NEAR(glm::length(Size(*moving)), extent, extent * 0.12f);
    }
  }
}

TEST(ShapesTest, ArchSpanFollowsTheAngle) {
  const float radius = 7, thickness = 2, height = 1;
  // The radius runs to the middle of the band, so with thickness 2 the band reaches from 6 to 8.
  const float outer = radius + thickness / 2;
  for (float angle : {25.0f, 35.0f, 45.0f, 65.0f, 90.0f}) {
    SCOPED_TRACE(angle);
    const MeshRef arch = Arch(radius, angle, height, thickness, false);
    EXPECT_TRUE(Watertight(*arch));
    // Starts on +z and sweeps towards +x.
    EXPECT_NEAR(arch->bounds.max.z, outer, 1e-3f);
    // One end of the arch lies in the plane x = 0 and the sweep goes towards +x, so nothing has a
    // negative x.
    EXPECT_NEAR(arch->bounds.min.x, 0.0f, 1e-3f);
    // The far end's outer corner sets the width: at 25 degrees that is 8 * sin(25°), about 3.38,
    // and at 90 degrees the full 8. This holds only up to a quarter turn, which is why the 180
    // degree arch is checked apart.
    EXPECT_NEAR(arch->bounds.max.x, outer * std::sin(glm::radians(angle)), 1e-3f);
    EXPECT_NEAR(Size(*arch).y, height, 1e-4f);
    // Volume of the annular sector, a little under for the faceting.
    const float ideal = glm::radians(angle) / 2 * (outer * outer - 6 * 6) * height;
    // At 90 degrees the ideal is pi / 4 * (64 - 36) * 1, about 21.99. Flat facets cut a little off
    // the curve, so one percent is allowed.
    EXPECT_NEAR(Volume(arch), ideal, ideal * 0.01f);
  }
  // Past a quarter turn the band comes round behind the tower.
  const MeshRef wide = Arch(radius, 180, height, thickness, false);
  // At 180 degrees the far end points along -z, so the minimum z is -8, while the widest x of 8 is
  // reached half way through the sweep.
  EXPECT_NEAR(wide->bounds.min.z, -outer, 1e-3f);
  EXPECT_NEAR(wide->bounds.max.x, outer, 1e-3f);
}

// Collects the vertex positions without their order, rounded to a ten-thousandth, with x negated
// on request. A multiset keeps repeated positions, so two meshes match only if each point occurs
// equally often in both. Triangles are not compared.
std::multiset<std::tuple<long, long, long>> PointSet(const engine::Mesh& m, bool flipX) {
  std::multiset<std::tuple<long, long, long>> out;
  for (const Vec3& p : m.positions)
    out.insert({std::lround((flipX ? -p.x : p.x) * 1e4f), std::lround(p.y * 1e4f),
                std::lround(p.z * 1e4f)});
  return out;
}

// Negating x alone would turn every triangle inside out. The positive volume of the reversed arch
// therefore shows that its winding was turned round as well, which the comparison of points cannot
// show.
TEST(ShapesTest, ReversedArchIsTheMirrorImage) {
  for (float angle : {25.0f, 90.0f}) {
    SCOPED_TRACE(angle);
    const MeshRef arch = Arch(7, angle, 1, 2, false), reversed = Arch(7, angle, 1, 2, true);
    EXPECT_EQ(PointSet(*arch, true), PointSet(*reversed, false));
    // Mirroring swaps the two ends of the x range: a span from 0 to 8 becomes -8 to 0.
    EXPECT_NEAR(reversed->bounds.min.x, -arch->bounds.max.x, 1e-5f);
    EXPECT_NEAR(reversed->bounds.max.x, -arch->bounds.min.x, 1e-5f);
    EXPECT_TRUE(WellFormed(*reversed));
    EXPECT_TRUE(Watertight(*reversed));
    EXPECT_NEAR(Volume(reversed), Volume(arch), 1e-4f);
    EXPECT_GT(Volume(reversed), 0.0f);
  }
}

// Checks that the tags reach the right angle, not just that the builder can mirror. The partner of
// Arch90 is spelled Arch9Reversed; the tag must be kept as it is, because the lookup goes by the
// exact string.
TEST(ShapesTest, PoolArchesPairWithTheirReversedTags) {
  const std::pair<const char*, const char*> pairs[] = {{"Arch25", "Arch25Reversed"},
                                                       {"Arch35", "Arch35Reversed"},
                                                       {"Arch45", "Arch45Reversed"},
                                                       {"Arch65", "Arch65Reversed"},
                                                       {"Arch90", "Arch9Reversed"}};
  for (const auto& [plain, reversed] : pairs) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(PointSet(*ObstacleMesh(plain), true), PointSet(*ObstacleMesh(reversed), false));
  }
}

// Runs through every shape number and asks for limits on proportion rather than exact sizes:
// longer than 1 in z, wider than twice the height, and mirror symmetric in x.
TEST(ShapesTest, PaperPlanesAreFiveDistinctThinTwoSidedShapes) {
  std::set<Signature> seen;
  for (int shape = 0; shape < kPaperPlaneShapes; ++shape) {
    SCOPED_TRACE(shape);
    const MeshRef plane = PaperPlane(shape);
    EXPECT_TRUE(WellFormed(*plane));
    EXPECT_TRUE(seen.insert(SignatureOf(*plane)).second);
    const Vec3 size = Size(*plane);
    EXPECT_GT(size.z, 1.0f);
    EXPECT_LT(size.z, 1.45f);
    EXPECT_GT(size.x, size.y * 2);  // wings along x, thin in y
    EXPECT_LT(size.y, 0.4f);
    EXPECT_GT(plane->bounds.max.z, 0.45f);                          // nose forward
    EXPECT_NEAR(plane->bounds.min.x, -plane->bounds.max.x, 1e-5f);  // symmetric
    // Two-sided: every face has its back, so the sheet is closed and encloses nothing.
    EXPECT_TRUE(Watertight(*plane));
    // The front and back of the sheet contribute opposite volumes that cancel out, so zero is the
    // correct result here, where solid shapes must be above zero.
    EXPECT_NEAR(SignedVolume(*plane), 0.0, 1e-6);
    ASSERT_EQ(plane->uvs.size(), plane->positions.size());
  }
  // Numbers outside the range give shape 0. They do not wrap round: 7 modulo 5 would have given
  // shape 2.
  EXPECT_EQ(SignatureOf(*PaperPlane(7)), SignatureOf(*PaperPlane(0)));
  EXPECT_EQ(SignatureOf(*PaperPlane(-1)), SignatureOf(*PaperPlane(0)));
}

// The planes collide by their meshes' boxes: folding the paper must leave the
// box of each flat outline exactly where it was.
TEST(ShapesTest, FoldedPaperPlanesKeepTheirOutlinesBoxAndShowACrease) {
  struct Case {
    float halfSpan, minY, maxY, minZ, maxZ;
  };
  // The index is the shape number, so the rows must stay in the order that PaperPlane uses. Only
  // half the span is stored because the planes are symmetric in x; the other limits are not
  // symmetric, for example shape 4 reaches from -0.6 back to 0.72 ahead.
  constexpr Case kCases[kPaperPlaneShapes] = {{0.45f, -0.14f, 0.05f, -0.6f, 0.6f},
                                              {0.75f, -0.09f, 0.18f, -0.55f, 0.55f},
                                              {0.42f, -0.18f, 0.03f, -0.55f, 0.5f},
                                              {0.56f, -0.02f, 0.2f, -0.6f, 0.6f},
                                              {0.4f, -0.1f, 0.14f, -0.6f, 0.72f}};
  for (int shape = 0; shape < kPaperPlaneShapes; ++shape) {
    SCOPED_TRACE(shape);
    const MeshRef plane = PaperPlane(shape);
    const Case& c = kCases[shape];
    EXPECT_NEAR(plane->bounds.max.x, c.halfSpan, 1e-5f);
    EXPECT_NEAR(plane->bounds.min.x, -c.halfSpan, 1e-5f);
    EXPECT_NEAR(plane->bounds.min.y, c.minY, 1e-5f);
    EXPECT_NEAR(plane->bounds.max.y, c.maxY, 1e-5f);
    EXPECT_NEAR(plane->bounds.min.z, c.minZ, 1e-5f);
    EXPECT_NEAR(plane->bounds.max.z, c.maxZ, 1e-5f);
    // Every corner stays inside that box.
    for (const Vec3& p : plane->positions) {
      EXPECT_LE(glm::abs(p.x), c.halfSpan + 1e-5f);
      EXPECT_GE(p.y, c.minY - 1e-5f);
      EXPECT_LE(p.y, c.maxY + 1e-5f);
    }
    // The crease: the two wings' upper faces meet at an angle, so they catch
    // the light differently (a flat sheet would give one normal).
    Vec3 right(0), left(0);
    // Sums the normals on each side to get one average direction per wing. Their lengths do not
    // matter, because both sums are normalized before the angle is taken.
    for (size_t i = 0; i < plane->normals.size(); ++i) {
      const Vec3 n = plane->normals[i];
      const float x = plane->positions[i].x;
      // Keeps faces that look mostly upwards. The sheet is two-sided, so without this filter the
      // undersides would cancel the upper faces in the sums. The band within 0.05 of the centre
      // line is left out too, so that only vertices clearly on one wing count.
      if (n.y < 0.5f) continue;
      if (x > 0.05f) right += n;
      if (x < -0.05f) left += n;
    }
    // An empty sum would have no direction, and normalizing it would divide by zero, so the test
    // stops here if a wing had no upward face.
    ASSERT_GT(glm::length(right), 0.0f);
    ASSERT_GT(glm::length(left), 0.0f);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN; the clamp prevents that. Two wings each tilted 5 degrees from level in opposite
    // directions would come out at 10 degrees.
    const float degrees = glm::degrees(std::acos(
        std::clamp(glm::dot(glm::normalize(right), glm::normalize(left)), -1.0f, 1.0f)));
    EXPECT_GT(degrees, 10.0f);
  }
}

// The flat obstacles (prisms, blades, the spinning arms) have the rims of
// their faces chamfered: faces slanted between a flat face and a side,
// while the box they fill stays the plain extrusion's.
TEST(ShapesTest, FlatObstaclesHaveChamferedRimsInsideTheirBox) {
  struct Case {
    const char* name;
    MeshRef mesh;
    int depthAxis;  // the axis the outline was extruded along
    Vec3 min, max;  // the plain extrusion's box
  };
  const MeshRef plainPrism = engine::Prism(true, 1.3f, 1.1f, 0.9f);
  const Case cases[] = {
      {"prism", PrismObstacle(false), 2, plainPrism->bounds.min, plainPrism->bounds.max},
      {"blade", BladeObstacle(kSmallObstacle, false), 1, {-1.1f, -0.05f, -0.24f},
       {1.1f, 0.05f, 0.24f}},
      {"spinning arm", RotatingBlade(1), 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int slanted = 0;
    for (const Vec3& n : c.mesh->normals) {
      const float along = std::abs(n[c.depthAxis]);
      slanted += along > 0.5f && along < 0.9f;
    }
    EXPECT_GT(slanted, 12) << "normals between a flat face and a side";
    if (glm::length(c.max - c.min) == 0) continue;
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(c.mesh->bounds.min[a], c.min[a], 1e-5f);
      EXPECT_NEAR(c.mesh->bounds.max[a], c.max[a], 1e-5f);
    }
  }
}

// Each wing turns along a fold parallel to the centre one: its upper faces
// part into an inner and an outer panel on either side of one line, lit
// differently, so the plane reads as folded paper at phone size.
TEST(ShapesTest, PaperPlaneWingsTurnAlongTheirOwnFold) {
  for (int shape = 0; shape < kPaperPlaneShapes; ++shape) {
    SCOPED_TRACE(shape);
    const MeshRef plane = PaperPlane(shape);
    struct Face {
      float lo, hi;
      Vec3 normal;
    };
    std::vector<Face> faces;
    for (size_t k = 0; k + 2 < plane->indices.size(); k += 3) {
      const Vec3 n = plane->normals[plane->indices[k]];
      if (n.y < 0.5f) continue;  // the upper side only
      float lo = 1e9f, hi = -1e9f;
      for (size_t c = 0; c < 3; ++c) {
        const float x = plane->positions[plane->indices[k + c]].x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
      if (lo >= -1e-5f && hi > 0.02f) faces.push_back({lo, hi, n});  // the right wing
    }
    float best = 0;
    for (const Face& cut : faces) {
      Vec3 inner(0), outer(0);
      bool clean = true;
      for (const Face& f : faces) {
        if (f.hi <= cut.hi + 1e-4f)
          inner += f.normal;
        else if (f.lo >= cut.hi - 1e-4f)
          outer += f.normal;
        else
          clean = false;
      }
      if (!clean || glm::length(inner) == 0 || glm::length(outer) == 0) continue;
      const float cosine = glm::dot(glm::normalize(inner), glm::normalize(outer));
      best = std::max(best, glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f))));
    }
    EXPECT_GT(best, 4.0f) << "no fold line parts the wing into two panels";
  }
}

// The chunk is centred on its own origin, so chunks placed one chunk height apart meet edge to
// edge. The exact height matters for that, while the bands may only stick out sideways, by less
// than 0.3.
TEST(ShapesTest, TowerChunkIsAnOpenRingedCylinder) {
  const MeshRef chunk = TowerChunk();
  EXPECT_TRUE(WellFormed(*chunk));
  EXPECT_NEAR(chunk->bounds.min.y, -kChunkHeight / 2, 1e-4f);
  EXPECT_NEAR(chunk->bounds.max.y, kChunkHeight / 2, 1e-4f);
  // Bands stand proud of the radius, but only a little.
  EXPECT_GT(chunk->bounds.max.x, kTowerRadius);
  EXPECT_LT(chunk->bounds.max.x, kTowerRadius + 0.3f);
  EXPECT_FALSE(Watertight(*chunk));  // open at both ends, so stacked chunks read as one tower
  // The arguments are radius and height: radius 4 allows an x of less than 4.3 including the
  // bands, and the height comes out at exactly 20.
  const MeshRef thin = TowerChunk(4, 20);
  EXPECT_LT(thin->bounds.max.x, 4.3f);
  EXPECT_NEAR(Size(*thin).y, 20.0f, 1e-4f);
}

// The tower shades as one round surface, not 32 flat strips, and carries the
// panel grid in its uv: u counts sixteen panels round from +x, v rows half a
// band pitch tall; the seams (whole numbers, every other row shifted half a
// panel) never cross one of the plates.
TEST(ShapesTest, TowerChunkShadesRoundAndCarriesItsPanelGrid) {
  const MeshRef chunk = TowerChunk();
  ASSERT_EQ(chunk->uvs.size(), chunk->positions.size());
  int body = 0, plate = 0;
  float rowsPerMetre = 0;
  for (size_t k = 0; k + 2 < chunk->indices.size(); k += 3) {
    const uint32_t i0 = chunk->indices[k];
    for (size_t c = 0; c < 3; ++c) {
      const uint32_t i = chunk->indices[k + c];
      const Vec3 p = chunk->positions[i], n = chunk->normals[i];
      const engine::Vec2 uv = chunk->uvs[i];
      const float r = std::hypot(p.x, p.z);
      const Vec3 radial(p.x / r, 0, p.z / r);
      const bool onBody = std::abs(r - kTowerRadius) < 1e-3f && std::abs(n.y) < 0.05f;
      if (onBody) {
        ++body;
        EXPECT_GT(glm::dot(n, radial), 0.99999f) << "a body normal off the radius at " << i;
        float turn = std::atan2(p.z, p.x) / 6.2831853f;
        if (turn < 0) turn += 1;
        // u is the turn in panels, give or take whole turns.
        const float off = std::fmod(uv.x - turn * 16 + 64.0f, 16.0f);
        EXPECT_TRUE(off < 2e-3f || off > 16 - 2e-3f) << "u " << uv.x << " at turn " << turn;
      }
      // Faces never run u back across the whole turn.
      EXPECT_LT(std::abs(uv.x - chunk->uvs[i0].x), 2.0f);
      if (c == 1 && std::abs(p.y - chunk->positions[i0].y) > 0.1f)
        rowsPerMetre = (uv.y - chunk->uvs[i0].y) / (p.y - chunk->positions[i0].y);
      // A plate's front: proud of the body, in a row between two bands (the
      // bands sit in the middle of the even rows).
      const bool oddRow = std::fmod(std::floor(uv.y), 2.0f) == 1.0f;
      if (oddRow && r > kTowerRadius + 0.05f && r < kTowerRadius + 0.2f &&
          glm::dot(n, radial) > 0.97f && std::abs(n.y) < 0.05f) {
        ++plate;
        const float across = uv.x + 0.5f;
        const float toSeam = std::abs(across - std::round(across));
        EXPECT_GT(toSeam, 0.02f) << "a seam crosses a plate at u " << uv.x << ", v " << uv.y;
        EXPECT_GT(std::abs(uv.y - std::round(uv.y)), 0.02f) << "a row seam crosses a plate";
      }
    }
  }
  EXPECT_GT(body, 1000);
  EXPECT_GT(plate, 100);
  EXPECT_NEAR(rowsPerMetre, 1 / 2.3f, 1e-3f);
}

// Cubes wear chamfered edges (faces turned halfway between two sides) and
// still fill exactly the plain cube's box, which is what they collide by.
TEST(ShapesTest, CubesHaveBevelledEdgesInsideTheirBox) {
  for (bool moving : {false, true}) {
    for (float size : {kSmallObstacle, kLargeObstacle}) {
      SCOPED_TRACE(testing::Message() << "moving " << moving << ", size " << size);
      const MeshRef cube = CubeObstacle(size, moving);
      const float half = size * (moving ? 1.08f : 1.0f) * 0.5f;
      EXPECT_NEAR(cube->bounds.max.x, half, 1e-5f);
      EXPECT_NEAR(cube->bounds.min.z, -half, 1e-5f);
      EXPECT_NEAR(cube->bounds.max.y, size * 0.5f, 1e-5f);
      std::set<std::tuple<long, long, long>> chamfers;
      for (const Vec3& n : cube->normals) {
        const int tilted = (std::abs(std::abs(n.x) - 0.7071f) < 0.01f) +
                           (std::abs(std::abs(n.y) - 0.7071f) < 0.01f) +
                           (std::abs(std::abs(n.z) - 0.7071f) < 0.01f);
        if (tilted == 2)
          chamfers.insert({std::lround(n.x * 10), std::lround(n.y * 10), std::lround(n.z * 10)});
      }
      EXPECT_EQ(chamfers.size(), 12u) << "one chamfer direction per edge of a cube";
    }
  }
}

// A single blade points along +z and ends 3.5 beyond the tower's surface. On the opposite side
// only the collar remains, less than 1 outside the radius. With two blades the second one reaches
// just as far along -z.
TEST(ShapesTest, RotatingBladesReachPastTheTower) {
  const MeshRef single = RotatingBlade(1), twin = RotatingBlade(2);
  EXPECT_NEAR(single->bounds.max.z, kTowerRadius + 3.5f, 1e-4f);
  EXPECT_LT(single->bounds.min.z, -kTowerRadius);  // the collar goes all the way round
  EXPECT_GT(single->bounds.min.z, -kTowerRadius - 1);
  EXPECT_NEAR(twin->bounds.min.z, -(kTowerRadius + 3.5f), 1e-4f);
}

// Every part has to be a closed mesh by itself, and the set of names must match exactly, so a
// renamed, missing or additional part name fails the test.
TEST(ShapesTest, WrightFlyerHasItsNamedParts) {
  const auto parts = WrightFlyerParts();
  std::set<std::string> names;
  for (const MeshPart& part : parts) {
    SCOPED_TRACE(part.name);
    ASSERT_TRUE(part.mesh);
    EXPECT_TRUE(WellFormed(*part.mesh));
    EXPECT_TRUE(Watertight(*part.mesh));
    names.insert(part.name);
  }
  EXPECT_EQ(names, (std::set<std::string>{"UpperWing", "LowerWing", "Struts", "Elevator", "Rudder",
                                          "PropellerLeft", "PropellerRight"}));
  // Sizes are taken from the whole assembled aircraft, because no single part shows the distance
  // from the elevator to the rudder.
  const engine::Bounds box = WrightFlyerBounds(parts);
  const Vec3 size = box.max - box.min;
  EXPECT_NEAR(size.x, 1.7f, 1e-4f);  // the wings set the span
  EXPECT_GT(size.z, 1.2f);           // elevator ahead, rudder behind
  EXPECT_LT(size.y, 0.5f);
  // The upper wing sits above the lower one.
  auto find = [&](const char* name) {
    return *std::find_if(parts.begin(), parts.end(),
                         [&](const MeshPart& p) { return p.name == name; });
  };
  EXPECT_GT(find("UpperWing").offset.y, find("LowerWing").offset.y);
  // Compared exactly and not with a tolerance: the two propellers must sit at precisely opposite x
  // offsets.
  EXPECT_EQ(find("PropellerLeft").offset.x, -find("PropellerRight").offset.x);
}

// Unlike the paper planes these are solids, so besides being closed they need a positive volume,
// which fails if the faces point inwards.
TEST(ShapesTest, EffectsAndCloudsAreClosedShapes) {
  const std::pair<const char*, MeshRef> meshes[] = {
      {"Halo", HaloRing()},       {"Bubble", ShieldBubble()}, {"Gate", BoostGate()},
      {"Shard", ObstacleShard()}, {"Cloud1", Cloud(1)},       {"Cloud7", Cloud(7)}};
  for (const auto& [name, mesh] : meshes) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(WellFormed(*mesh));
    EXPECT_TRUE(Watertight(*mesh));
    EXPECT_GT(SignedVolume(*mesh), 0.0);
  }
  // The argument is a radius, so 1.3 gives a width of 2.6. The halo comes out slightly wider than
  // twice its argument: 1.8 * 1.04 = 1.872 for 0.9.
  EXPECT_NEAR(Size(*ShieldBubble(1.3f)).x, 2.6f, 1e-3f);
  EXPECT_NEAR(Size(*HaloRing(0.9f)).x, 1.8f * 1.04f, 1e-3f);
}

// Building the same variant twice must give the same signature, so a cloud's look depends on its
// number alone, and the listed variants must all differ from one another. The width limits keep
// each one recognisable as a cloud, wider than it is tall.
TEST(ShapesTest, CloudVariantsDifferButRepeat) {
  std::set<Signature> seen;
  for (int variant : {1, 2, 3, 4, 7, 10, 11}) {
    const MeshRef cloud = Cloud(variant);
    EXPECT_EQ(SignatureOf(*cloud), SignatureOf(*Cloud(variant)));
    EXPECT_TRUE(seen.insert(SignatureOf(*cloud)).second) << "variant " << variant;
    const Vec3 size = Size(*cloud);
    EXPECT_GT(size.x, 2.5f);
    EXPECT_LT(size.x, 6.0f);
    EXPECT_LT(size.y, size.x);
  }
}

}  // namespace
}  // namespace game
