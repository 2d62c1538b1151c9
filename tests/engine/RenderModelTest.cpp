// The small logic of the render-side models: colours and materials, bounds,
// the camera's matrices and shake, trails, particle bursts and the bolt.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Meshes.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace engine {
namespace {

TEST(Colors, EqualityThresholdIsASquaredDistanceOf1e10) {
  struct Case {
    Color a, b;
    bool equal;
  };
  const Color base{0.25f, 0.5f, 0.75f, 1};
  // The cases lie on both sides of the limit: 1e-6 on all four channels is a squared distance of
  // 4e-12 and counts as equal, while 1e-4 on alpha alone is 1e-8 and does not.
  const Case cases[] = {
      {base, base, true},
      {base, base + Color(1e-6f), true},
      {base, base - Color(1e-6f, 0, 1e-6f, 0), true},
      {base, base + Color(1e-4f), false},
      {base, base + Color(0, 0, 0, 1e-4f), false},
      {base, Color(0.25f, 0.5f, 0.75f, 0.99f), false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(ColorsEqual(k.a, k.b), k.equal) << k.b.x << " " << k.b.w;
    EXPECT_EQ(ColorsEqual(k.b, k.a), k.equal);
  }
}

TEST(PaletteLook, APaletteColourIsDrawnInItsShownColourWithItsOwnPattern) {
  PaletteLook look;
  look.count = 3;
  for (int i = 0; i < 3; ++i) {
    // Red differs between the palette entries and green between the shown ones, so a lookup that
    // returns the wrong index shows up in the drawn colour.
    look.colors[i] = Color(0.1f * float(i + 1), 0.5f, 0.9f, 1);
    look.shown[i] = Color(0.9f, 0.1f * float(i + 1), 0.2f, 1);
  }
  look.patterns = true;
  struct Case {
    Color in;
    int materialPattern;
    Color drawn;
    int pattern;
  };
  // Same red, green and blue as entry 1 but another alpha: the match must ignore alpha and carry
  // it over to the shown colour.
  const Color faded = Color(Vec3(look.colors[1]), 0.4f);
  // A material pattern of 0 means none, and then entry i gets pattern i + 1: entry 0 gives 1 and
  // entry 2 gives 3. A colour off by 1e-3 is no longer a palette colour.
  const Case cases[] = {
      {look.colors[0], 0, look.shown[0], 1},
      {look.colors[2], 0, look.shown[2], 3},
      {faded, 0, Color(Vec3(look.shown[1]), 0.4f), 2},  // a fading burst keeps its alpha
      {look.colors[1], 4, look.shown[1], 4},              // the material's own pattern wins
      {Color(0.3f, 0.3f, 0.3f, 1), 0, Color(0.3f, 0.3f, 0.3f, 1), 0},  // not a palette colour
      {look.colors[0] + Color(1e-3f, 0, 0, 0), 0, look.colors[0] + Color(1e-3f, 0, 0, 0), 0},
  };
  for (const Case& k : cases) {
    const DrawnLook d = ResolvePaletteLook(look, k.in, k.materialPattern);
    EXPECT_TRUE(ColorsEqual(d.color, k.drawn)) << k.in.x << " " << k.materialPattern;
    EXPECT_EQ(d.pattern, k.pattern) << k.in.x << " " << k.materialPattern;
  }
  look.patterns = false;
  EXPECT_EQ(ResolvePaletteLook(look, look.colors[0], 0).pattern, 0);
  // Turning patterns off drops only the numbers that come from the palette; a pattern set on the
  // material stays.
  EXPECT_EQ(ResolvePaletteLook(look, look.colors[0], 2).pattern, 2);
  // Eight colours share the five shapes in turn.
  look.patterns = true;
  look.count = PaletteLook::kMax;
  look.colors[6] = Color(0, 0, 0.5f, 1);
  // Index 6 wraps round: 6 % 5 + 1 = 2, the same shape as index 1.
  EXPECT_EQ(ResolvePaletteLook(look, look.colors[6], 0).pattern, 2);
}

TEST(Materials, OnlyTheBaseColourAndBaseMapExist) {
  Material m;
  const TextureRef t = MakeTexture("Paper", 1, 1, {1, 2, 3, 4});
  m.SetColor("_BaseColor", {1, 0, 0, 1});
  m.SetTexture("_BaseMap", t);
  // Names other than the two base ones are ignored when written, so emission stays zero and the
  // null texture does not clear the base map. Reading them gives a zero colour or null.
  m.SetColor("_EmissionColor", {0, 1, 0, 1});
  m.SetTexture("_MainTex", nullptr);
  EXPECT_EQ(m.baseColor, Color(1, 0, 0, 1));
  EXPECT_EQ(m.GetColor("_BaseColor"), Color(1, 0, 0, 1));
  EXPECT_EQ(m.baseMap, t);
  EXPECT_EQ(m.GetTexture("_BaseMap"), t);
  EXPECT_EQ(m.emission, Color(0));
  EXPECT_EQ(m.GetColor("_Color"), Color(0));
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
}

TEST(Materials, ARendererCopiesTheSharedMaterialOnFirstUse) {
  World w;
  auto& r = w.CreateObject("Obstacle").AddComponent<Renderer>();
  // With no material assigned the result is null, so callers have to check it.
  EXPECT_EQ(r.EffectiveMaterial(), nullptr);
  auto shared = std::make_shared<Material>(Material{"Red", {1, 0, 0, 1}});
  r.sharedMaterial = shared;
  EXPECT_EQ(r.EffectiveMaterial(), shared.get());
  EXPECT_FALSE(r.HasOwnMaterial());
  // The first GetMaterial() makes the renderer's own copy, name included. Colouring one obstacle
  // therefore leaves the others that share the material as they were.
  r.GetMaterial().SetColor("_BaseColor", {0, 0, 1, 1});
  EXPECT_TRUE(r.HasOwnMaterial());
  EXPECT_EQ(shared->baseColor, Color(1, 0, 0, 1));
  EXPECT_EQ(r.EffectiveMaterial()->baseColor, Color(0, 0, 1, 1));
  EXPECT_EQ(r.EffectiveMaterial()->name, "Red");

  Material green{"Green", {0, 1, 0, 1}};
  r.SetMaterial(green);
  // SetMaterial() took a copy, so a later change to the local must not show on the renderer.
  green.baseColor = Color(1);
  EXPECT_EQ(r.EffectiveMaterial()->baseColor, Color(0, 1, 0, 1));
  EXPECT_EQ(shared->baseColor, Color(1, 0, 0, 1));
}

TEST(Textures, MakeTextureChecksTheBufferSize) {
  // Errors are provoked on purpose below. The log is shared by the tests, so it is cleared and its
  // echo restored at the end.
  Log::SetEcho(false);
  Log::Clear();
  const TextureRef a = MakeTexture("A", 2, 1, std::vector<uint8_t>(8, 255));
  // An empty texture is valid: 0 x 0 pixels need 0 bytes.
  const TextureRef b = MakeTexture("B", 0, 0, {});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->width, 2);
  EXPECT_EQ(a->rgba.size(), 8u);
  EXPECT_NE(a->id, b->id);
  EXPECT_FALSE(Log::HasErrors());
  // Four pixels of four bytes need 16, and this buffer is one byte short.
  EXPECT_EQ(MakeTexture("Short", 2, 2, std::vector<uint8_t>(15)), nullptr);
  // The product -1 * -4 * 4 is 16 and matches the buffer, so the sign of the sizes has to be
  // checked separately.
  EXPECT_EQ(MakeTexture("Negative", -1, -4, std::vector<uint8_t>(16)), nullptr);
  EXPECT_TRUE(Log::HasErrors());
  Log::Clear();
  Log::SetEcho(true);
}

// A painted texture paints once, at its first Pixels; a painter that gives
// the wrong size leaves no pixels (the renderer then draws it untextured).
TEST(Textures, PaintedTexturePaintsOnceWhenFirstNeeded) {
  Log::SetEcho(false);
  Log::Clear();
  int paints = 0;
  const TextureRef t = MakePaintedTexture("Late", 2, 1, [&paints] {
    ++paints;
    return std::vector<uint8_t>(8, 7);
  });
  ASSERT_TRUE(t);
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(t->Pixels(), std::vector<uint8_t>(8, 7));
  // This second call must return the stored pixels; the paint count below would otherwise be 2.
  EXPECT_EQ(t->Pixels().size(), 8u);
  EXPECT_EQ(paints, 1);
  EXPECT_NE(t->id, MakeTexture("A", 0, 0, {})->id);
  EXPECT_FALSE(Log::HasErrors());
  // The painter gives 3 bytes where 16 are due. Creating the texture still succeeds, because the
  // size is only known once Pixels() runs the painter.
  const TextureRef bad = MakePaintedTexture("Bad", 2, 2, [] { return std::vector<uint8_t>(3); });
  EXPECT_TRUE(bad->Pixels().empty());
  EXPECT_TRUE(Log::HasErrors());
  Log::Clear();
  Log::SetEcho(true);
}

TEST(RendererBounds, MeshBoundsFollowTheWorldTransform) {
  World w;
  auto mesh = std::make_shared<Mesh>();
  // Two opposite corners are enough for a box: x from -1 to 1, y from 0 to 2, z from -0.5 to 0.5.
  mesh->positions = {{-1, 0, -0.5f}, {1, 2, 0.5f}};
  mesh->Finish();
  auto& parent = w.CreateObject("Chunk");
  parent.SetPosition({0, 10, 0});
  parent.SetLocalScale(Vec3(2));
  auto& o = w.CreateObject("Obstacle", &parent);
  // The parent's scale and position apply to this offset, which puts the object at (2, 10, 0) in
  // the world.
  o.SetLocalPosition({1, 0, 0});
  o.SetLocalRotation(EulerDeg(0, 90, 0));
  auto& r = o.AddComponent<Renderer>();
  // Without a mesh: a point at the object.
  Bounds b = r.WorldBounds();
  EXPECT_EQ(b.min, o.Position());
  EXPECT_EQ(b.max, o.Position());
  r.mesh = mesh;
  b = r.WorldBounds();
  // Turned a quarter about y and doubled: x spans the old z, z the old x.
  const Vec3 wantMin(2 - 1, 10 + 0, -2), wantMax(2 + 1, 10 + 4, 2);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(b.min[k], wantMin[k], 1e-5f) << k;
    EXPECT_NEAR(b.max[k], wantMax[k], 1e-5f) << k;
  }
  // At 45 degrees the box around the corners is wider than the mesh.
  o.SetLocalRotation(EulerDeg(0, 45, 0));
  // Half of the parent's 2 gives a world scale of 1. The mesh is 2 by 1 seen from above, so at 45
  // degrees it spans (2 + 1) / sqrt(2), about 2.12, along x.
  o.SetLocalScale(Vec3(0.5f));
  b = r.WorldBounds();
  EXPECT_NEAR(b.max.x - b.min.x, 3 / std::sqrt(2.0f) * 1, 1e-5f);
}

TEST(Cameras, TheFirstCameraIsMainAndTheRoleMovesOnWhenItGoes) {
  World w;
  EXPECT_EQ(w.mainCamera, nullptr);
  auto& a = w.CreateObject("Main").AddComponent<Camera>();
  auto& b = w.CreateObject("Second").AddComponent<Camera>();
  EXPECT_EQ(w.mainCamera, &a);
  EXPECT_EQ(w.cameras, (std::vector<Camera*>{&a, &b}));
  w.Destroy(b.Object());
  EXPECT_EQ(w.mainCamera, &a);
  auto& c = w.CreateObject("Third").AddComponent<Camera>();
  // The second camera is already gone, so the role must pass to the third and not to a stale
  // pointer.
  w.Destroy(a.Object());
  EXPECT_EQ(w.mainCamera, &c);
  w.Destroy(c.Object());
  EXPECT_EQ(w.mainCamera, nullptr);
  EXPECT_TRUE(w.cameras.empty());
}

// Projects a world point to normalised device coordinates, where the visible range is -1 to 1 on
// each axis. The divide by w means the point must not lie in the camera's own plane.
Vec3 Ndc(const Camera& cam, Vec3 p) {
  const Vec4 clip = cam.Projection() * cam.View() * Vec4(p, 1);
  return Vec3(clip) / clip.w;
}

TEST(Cameras, ViewAndProjectionFollowTheEngineConventions) {
  World w;
  auto& o = w.CreateObject("Camera");
  auto& cam = o.AddComponent<Camera>();
  cam.aspect = 1;
  o.SetPosition({0, 0, -5});
  // The view matrix moves the camera's own position to the origin.
  EXPECT_NEAR(glm::length(Vec3(cam.View() * Vec4(0, 0, -5, 1))), 0, 1e-6f);
  const Vec3 ahead = Ndc(cam, {0, 0, 5});
  EXPECT_NEAR(ahead.x, 0, 1e-6f);
  EXPECT_NEAR(ahead.y, 0, 1e-6f);
  EXPECT_GT(ahead.z, -1);
  EXPECT_LT(ahead.z, 1);
  EXPECT_GT(Ndc(cam, {1, 0, 0}).x, 0);  // the object's right is the screen's right
  EXPECT_GT(Ndc(cam, {0, 1, 0}).y, 0);
  // Depth runs from -1 at the near plane to 1 at the far plane, the OpenGL range.
  EXPECT_NEAR(Ndc(cam, {0, 0, -5 + cam.nearClip}).z, -1, 1e-4f);
  EXPECT_NEAR(Ndc(cam, {0, 0, -5 + cam.farClip}).z, 1, 1e-4f);
  // A point at the top edge of a 60 degree view.
  EXPECT_NEAR(Ndc(cam, {0, std::tan(glm::radians(30.0f)) * 10, 5}).y, 1, 1e-4f);

  // Turned to look down (+z turned onto -y), the camera sees the ground ahead.
  o.SetPositionAndRotation({0, 10, 0}, EulerDeg(90, 0, 0));
  EXPECT_NEAR(Ndc(cam, {0, 0, 0}).x, 0, 1e-5f);
  EXPECT_NEAR(Ndc(cam, {0, 0, 0}).y, 0, 1e-5f);
  // Tilting the camera must not mirror the picture: world +x is still on the right.
  EXPECT_GT(Ndc(cam, {1, 0, 0}).x, 0);

  // A face wound counter-clockwise seen from outside, turned to the camera.
  o.SetPositionAndRotation({0, 0, 0}, Identity());
  const Vec3 a(0, 0, 5), b(0, 1, 5), c(1, 0, 5);
  ASSERT_LT(glm::cross(b - a, c - a).z, 0);  // its outward normal points back at us
  const Vec3 sa = Ndc(cam, a), sb = Ndc(cam, b), sc = Ndc(cam, c);
  // This is twice the signed area of the projected triangle. With y pointing up, a negative value
  // means clockwise on the screen.
  const float area = (sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x);
  // Ties the constant to the real matrices: if the handedness of the view or projection changes,
  // the constant must change with it, or culling by it would remove the wrong faces.
  EXPECT_EQ(area < 0, Camera::kOutwardFacesClockwise);

  // Bad settings still give a finite matrix.
  cam.aspect = 0;
  cam.nearClip = -1;
  cam.farClip = -2;
  cam.fieldOfView = 0;
  // A zero aspect or a zero angle would lead to a division by zero in the usual perspective
  // formula, so Projection() has to replace such values.
  const Mat4 p = cam.Projection();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(p[i][j]));
}

// Runs one shake in a new world and returns the offset after each tick. The 40 frames outlast the
// half second of shaking, which takes 30, so the still end is recorded too.
std::vector<Vec3> ShakeRun(float timeScale) {
  World w;
  auto& cam = w.CreateObject("Camera").AddComponent<Camera>();
  w.time.timeScale = timeScale;
  cam.Shake(0.5f, 0.5f);
  std::vector<Vec3> offsets;
  for (int i = 0; i < 40; ++i) {
    w.Tick(1.0f / 60);
    offsets.push_back(cam.ShakeOffset());
  }
  return offsets;
}

TEST(Cameras, ShakeIsDeterministicDecaysAndEnds) {
  const std::vector<Vec3> run = ShakeRun(1);
  EXPECT_EQ(run, ShakeRun(1));
  EXPECT_EQ(run, ShakeRun(0));  // unscaled time: a paused game's shake still ends
  // 30 frames of shaking, then still.
  for (int i = 0; i < 29; ++i) {
    // The allowed offset shrinks in line with the time left: after 15 frames 0.25 s remain, so at
    // most 0.25 of the initial 0.5.
    const float remaining = 0.5f - float(i + 1) / 60;
    EXPECT_GT(glm::length(run[size_t(i)]), 0) << i;
    EXPECT_LE(glm::length(run[size_t(i)]), 0.5f * remaining / 0.5f + 1e-5f) << i;
  }
  EXPECT_NE(run[0], run[1]);
  // The offset after exactly 30 ticks, index 29, is left to neither loop: the time left there is
  // zero but for rounding.
  for (size_t i = 30; i < run.size(); ++i) EXPECT_EQ(run[i], Vec3(0)) << i;
}

TEST(Cameras, TheViewCarriesTheShakeAndTheGameRandomIsUntouched) {
  Random::Seed(42);
  const uint32_t first = Random::Next();
  // Seeding again rewinds the game's generator, so the Next() after the shake matches only if the
  // shake drew nothing from it.
  Random::Seed(42);
  World w;
  auto& o = w.CreateObject("Camera");
  o.SetPosition({1, 2, 3});
  auto& cam = o.AddComponent<Camera>();
  cam.Shake(1, 1);
  cam.Shake(0.3f, 0);  // no duration: ignored
  w.Tick(1.0f / 60);
  EXPECT_EQ(Random::Next(), first);
  const Vec3 offset = cam.ShakeOffset();
  // A clearly non-zero offset is needed here, as with a tiny one the view check below would pass
  // even if the view ignored the shake.
  ASSERT_GT(glm::length(offset), 0.5f * 0.1f);
  // The time left is still that of the first call, so the ignored one did not shorten it.
  EXPECT_NEAR(cam.ShakeRemaining(), 1 - 1.0f / 60, 1e-6f);
  // The shaken eye position must land on the view's origin, which shows that the view moves by
  // exactly the offset.
  const Vec3 eye = Vec3(cam.View() * Vec4(Vec3(1, 2, 3) + offset, 1));
  EXPECT_NEAR(glm::length(eye), 0, 1e-5f);
}

// A death's shake jolted what the game counts as seen as well as the picture:
// a chunk at the edge of the view could be refilled a frame early, which
// draws the game's random numbers at another moment. Only the drawing shakes.
TEST(Cameras, AShakeMovesWhatIsDrawnNotWhatIsSeen) {
  World w;
  auto& o = w.CreateObject("Camera");
  auto& cam = o.AddComponent<Camera>();
  w.mainCamera = &cam;
  // A small box just inside the bottom edge of the view, 20 m ahead.
  const float halfHeight = 20 * std::tan(glm::radians(cam.fieldOfView / 2));
  auto& box = w.CreateObject("Box");
  box.SetPosition({0, -halfHeight + 0.3f, 20});
  auto& r = box.AddComponent<Renderer>();
  r.mesh = Box(Vec3(0.2f));
  // One steady frame first, to establish that the box is seen before the shake starts.
  w.Tick(1.0f / 60);
  ASSERT_TRUE(cam.SeesBounds(r.WorldBounds()));
  // An amplitude of 3 is far more than the 0.3 between the box's centre and the edge, and one
  // second outlasts the 50 frames below.
  cam.Shake(3, 1);
  bool moved = false;
  for (int f = 0; f < 50; ++f) {
    w.Tick(1.0f / 60);
    // Remembers whether the drawn view ever left the steady one; without this the test would also
    // pass with no shake at all.
    moved = moved || cam.View() != cam.SteadyView();
    EXPECT_TRUE(cam.SeesBounds(r.WorldBounds())) << "frame " << f;
    EXPECT_TRUE(r.IsVisible()) << "frame " << f;
  }
  EXPECT_TRUE(moved) << "the picture shakes";
}

// ---- trails ----

class TrailTest : public ::testing::Test {
 protected:
  // The initialisers run in the order of the member declarations: world, object, then trail. Each
  // needs the one before it.
  TrailTest() : object(w.CreateObject("Plane")), trail(object.AddComponent<TrailRenderer>()) {}
  // Moves the object and records at a time chosen by the test, so ages are exact and no tick is
  // needed.
  void At(Vec3 p, double now) {
    object.SetPosition(p);
    trail.Update(now);
  }
  World w;
  GameObject& object;
  TrailRenderer& trail;
};

TEST_F(TrailTest, PointsNeedTheMinimumDistance) {
  trail.minVertexDistance = 0.1f;
  At({0, 0, 0}, 0);
  At({0.05f, 0, 0}, 0.01);
  EXPECT_EQ(trail.PointCount(), 1);
  // The distance counts from the last point kept, at the origin, not from the skipped position at
  // 0.05.
  At({0.2f, 0, 0}, 0.02);
  ASSERT_EQ(trail.PointCount(), 2);
  EXPECT_EQ(trail.Point(0), Vec3(0));
  EXPECT_EQ(trail.Point(1), Vec3(0.2f, 0, 0));
  EXPECT_FLOAT_EQ(trail.PointAge(0, 0.03), 0.03f);
}

TEST_F(TrailTest, OldPointsFadeOutEmittingOrNot) {
  trail.lifetime = 0.5f;
  for (int i = 0; i < 5; ++i) At({float(i), 0, 0}, 0.1 * i);  // t = 0 .. 0.4
  // With a lifetime of 0.5, everything recorded before 0.15 has expired, which removes the points
  // of t = 0 and 0.1.
  At({5, 0, 0}, 0.65);
  ASSERT_EQ(trail.PointCount(), 4);  // t = 0.2, 0.3, 0.4, 0.65
  EXPECT_EQ(trail.Point(0), Vec3(2, 0, 0));
  trail.emitting = false;
  // The limit is now 0.35, so the points of 0.4 and 0.65 remain. The move to x = 9 adds nothing
  // while emitting is off.
  At({9, 0, 0}, 0.85);
  EXPECT_EQ(trail.PointCount(), 2);
  EXPECT_EQ(trail.Point(1), Vec3(5, 0, 0));
  At({9, 0, 0}, 2);
  EXPECT_EQ(trail.PointCount(), 0);
}

TEST_F(TrailTest, TheRingKeepsTheNewestPoints) {
  // A long lifetime leaves the ring's capacity as the only reason for losing points.
  trail.lifetime = 100;
  const int n = TrailRenderer::kMaxPoints + 12;
  for (int i = 0; i < n; ++i) At({float(i), 0, 0}, 0.01 * i);
  ASSERT_EQ(trail.PointCount(), TrailRenderer::kMaxPoints);
  // Twelve points more than fit were added, so those at x = 0 to 11 were overwritten and the
  // oldest left is at 12.
  EXPECT_EQ(trail.Point(0), Vec3(12, 0, 0));
  EXPECT_EQ(trail.Point(TrailRenderer::kMaxPoints - 1), Vec3(float(n - 1), 0, 0));
  trail.Clear();
  EXPECT_EQ(trail.PointCount(), 0);
  // After Clear() there is no last point to measure from, so this one is recorded at once.
  At({0, 0, 0}, 1);
  EXPECT_EQ(trail.PointCount(), 1);
}

TEST_F(TrailTest, TheWorldRecordsLiveTrailsEachFrame) {
  EXPECT_EQ(w.trails, (std::vector<TrailRenderer*>{&trail}));
  for (int i = 1; i <= 5; ++i) {
    object.SetPosition({float(i), 0, 0});
    w.Tick(1.0f / 60);
  }
  EXPECT_EQ(trail.PointCount(), 5);
  object.SetActive(false);
  // The move would be far enough for a new point, but a trail on an inactive object is not
  // updated.
  object.SetPosition({10, 0, 0});
  w.Tick(1.0f / 60);
  EXPECT_EQ(trail.PointCount(), 5);
  object.SetActive(true);
  w.Destroy(object);
  EXPECT_TRUE(w.trails.empty());
}

// ---- particles and the bolt ----

TEST(Particles, EnablingPlaysWithAFreshSeedAtWorldTime) {
  World w;
  // Moves the clock off zero, so that a start time left at its default could not pass for the
  // world time.
  for (int i = 0; i < 6; ++i) w.Tick(0.05f);
  auto& o = w.CreateObject("Burst");
  auto& ps = o.AddComponent<ParticleSystem>();
  EXPECT_EQ(w.particles, (std::vector<ParticleSystem*>{&ps}));
  EXPECT_DOUBLE_EQ(ps.StartTime(), w.time.time);
  EXPECT_TRUE(ps.IsPlaying(w.time.time + 0.5));
  EXPECT_FALSE(ps.IsPlaying(w.time.time + 0.9));
  const uint32_t firstSeed = ps.Seed();
  w.Tick(0.05f);
  // Switching off and on restarts the burst, which must take the new time and draw another seed.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_DOUBLE_EQ(ps.StartTime(), w.time.time);
  EXPECT_NE(ps.Seed(), firstSeed);
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying(w.time.time));
}

TEST(Particles, SeedsDifferBetweenSystemsAndReplayBetweenWorlds) {
  auto seeds = [] {
    World w;
    std::vector<uint32_t> out;
    for (int i = 0; i < 3; ++i) {
      auto& ps = w.CreateObject("Burst").AddComponent<ParticleSystem>();
      // Adding the component has already played it once, so this seed and the one after Play()
      // come from two different plays.
      out.push_back(ps.Seed());
      ps.Play();
      out.push_back(ps.Seed());
    }
    return out;
  };
  const std::vector<uint32_t> a = seeds();
  // A second world gives the same six seeds, so they cannot depend on a counter that runs on from
  // world to world.
  EXPECT_EQ(a, seeds());
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = i + 1; j < a.size(); ++j) EXPECT_NE(a[i], a[j]) << i << " " << j;
}

TEST(Particles, PlayOnEnableOffWaitsForPlay) {
  World w;
  auto& o = w.CreateObject("Sparks");
  // The object is off before the component is added. Otherwise the component would be enabled, and
  // would play, before playOnEnable could be cleared.
  o.SetActive(false);
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.playOnEnable = false;
  o.SetActive(true);
  EXPECT_FALSE(ps.IsPlaying(w.time.time));
  w.Tick(0.1f);
  ps.Play();
  EXPECT_TRUE(ps.IsPlaying(w.time.time));
  EXPECT_DOUBLE_EQ(ps.StartTime(), w.time.time);
  // A looping system has no end time, so it still counts as playing 100 seconds later.
  ps.loop = true;
  EXPECT_TRUE(ps.IsPlaying(w.time.time + 100));
}

TEST(Lightning, TriggerRecordsTheWorldTime) {
  World w;
  auto& bolt = w.CreateObject("Bolt").AddComponent<LightningBolt>();
  // A bolt that was never triggered must not show, even though the world's clock is still near the
  // start.
  EXPECT_FALSE(bolt.Showing(w.time.time));
  w.Tick(0.1f);
  bolt.Trigger();
  EXPECT_DOUBLE_EQ(bolt.TriggeredAt(), w.time.time);
  EXPECT_TRUE(bolt.Showing(w.time.time + 0.2));
  // A bolt shows for somewhere between 0.2 and 0.3 seconds after its trigger.
  EXPECT_FALSE(bolt.Showing(w.time.time + 0.3));
}

TEST(Lightning, ABoltIsInTheRegistryWhileItExists) {
  World w;
  auto& keep = w.CreateObject("Keep").AddComponent<LightningBolt>();
  auto& gone = w.CreateObject("Gone");
  auto& bolt = gone.AddComponent<LightningBolt>();
  EXPECT_EQ(w.bolts, (std::vector<LightningBolt*>{&keep, &bolt}));
  // Switched off it stays listed; the renderer skips it as not live.
  gone.SetActive(false);
  EXPECT_EQ(w.bolts.size(), 2u);
  // Destroying the object must take its bolt out of the registry, which holds plain pointers and
  // would otherwise keep a dangling one.
  w.Destroy(gone);
  EXPECT_EQ(w.bolts, (std::vector<LightningBolt*>{&keep}));
}

}  // namespace
}  // namespace engine
