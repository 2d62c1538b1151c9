// The visibility pass: a renderer that was seen by the main camera and is no
// longer seen tells the components of its object, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/CameraView.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace engine {
namespace {

class UnseenCounter final : public Component {
  SKY_COMPONENT(UnseenCounter)
 public:
  int unseen = 0;
  std::function<void()> react;
  void OnUnseen() override {
    ++unseen;
    if (react) react();
  }
};

MeshRef UnitCube() {
  auto m = std::make_shared<Mesh>();
  m->positions = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
  m->indices = {0, 1, 2};
  m->Finish();
  return m;
}

// A camera at the origin looking along +z, and cubes placed in front of it.
class VisibilityTest : public ::testing::Test {
 protected:
  VisibilityTest() {
    camera = &w.CreateObject("Camera").AddComponent<Camera>();
    camera->aspect = 1;
  }
  Renderer& Cube(const char* name, Vec3 at) {
    auto& o = w.CreateObject(name);
    o.SetPosition(at);
    auto& r = o.AddComponent<Renderer>();
    r.mesh = cube;
    return r;
  }
  static UnseenCounter& Ears(Renderer& r) { return r.Object().AddComponent<UnseenCounter>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) w.Tick(1.0f / 60);
  }
  World w;
  Camera* camera = nullptr;
  MeshRef cube = UnitCube();
};

TEST_F(VisibilityTest, LeavingTheFrustumSendsExactlyOneUnseen) {
  Renderer& r = Cube("Cloud", {0, 0, 10});
  UnseenCounter& ears = Ears(r);
  Frames(1);
  EXPECT_TRUE(r.IsVisible());
  r.Object().SetPosition({0, 0, -10});  // behind the camera
  Frames(5);
  EXPECT_FALSE(r.IsVisible());
  EXPECT_EQ(ears.unseen, 1);
  r.Object().SetPosition({0, 0, 10});
  Frames(2);
  EXPECT_TRUE(r.IsVisible());
  EXPECT_EQ(ears.unseen, 1);
  r.Object().SetPosition({0, 50, 10});  // far above the view
  Frames(2);
  EXPECT_EQ(ears.unseen, 2);
}

TEST_F(VisibilityTest, SwitchingTheRendererOffCountsAsUnseen) {
  Renderer& byDisable = Cube("Disabled", {0, 0, 10});
  Renderer& byMesh = Cube("Meshless", {1, 0, 10});
  UnseenCounter& a = Ears(byDisable);
  UnseenCounter& b = Ears(byMesh);
  Frames(1);
  byDisable.SetEnabled(false);
  byMesh.mesh = nullptr;
  Frames(3);
  EXPECT_EQ(a.unseen, 1);
  EXPECT_EQ(b.unseen, 1);
  EXPECT_FALSE(byDisable.IsVisible());
}

TEST_F(VisibilityTest, ADeactivatedObjectBecomesUnseenSilently) {
  Renderer& r = Cube("Pooled", {0, 0, 10});
  UnseenCounter& ears = Ears(r);
  Frames(1);
  r.Object().SetActive(false);
  Frames(1);
  EXPECT_FALSE(r.IsVisible());
  EXPECT_EQ(ears.unseen, 0);  // its components are not live to hear it
  // Reused out of view: it was not seen since, so nothing is sent.
  r.Object().SetPosition({0, 0, -10});
  r.Object().SetActive(true);
  Frames(3);
  EXPECT_EQ(ears.unseen, 0);
}

TEST_F(VisibilityTest, ARendererNeverSeenSendsNothing) {
  Renderer& r = Cube("Hidden", {0, 0, -10});
  UnseenCounter& ears = Ears(r);
  Frames(3);
  r.SetEnabled(false);
  Frames(1);
  r.Object().SetActive(false);
  Frames(1);
  EXPECT_FALSE(r.IsVisible());
  EXPECT_EQ(ears.unseen, 0);
}

TEST_F(VisibilityTest, OnlyTheRenderersOwnObjectHears) {
  auto& chunk = w.CreateObject("Chunk");
  UnseenCounter& parentEars = chunk.AddComponent<UnseenCounter>();
  auto& body = w.CreateObject("Body", &chunk);
  body.SetPosition({0, 0, 10});
  auto& r = body.AddComponent<Renderer>();
  r.mesh = cube;
  UnseenCounter& ownEars = Ears(r);
  Frames(1);
  chunk.SetPosition({0, -100, 0});
  Frames(1);
  EXPECT_EQ(ownEars.unseen, 1);
  EXPECT_EQ(parentEars.unseen, 0);
}

TEST_F(VisibilityTest, AHandlerMaySwitchItsObjectOffOrSpawnRenderers) {
  Renderer& cloud = Cube("Cloud", {0, 0, 10});
  Renderer& other = Cube("Other", {0, 1, 10});
  UnseenCounter& first = Ears(cloud);
  UnseenCounter& second = Ears(cloud);
  UnseenCounter& otherEars = Ears(other);
  first.react = [&] {
    cloud.Object().SetActive(false);
    Cube("Spawned", {0, 0, 12});
  };
  Frames(1);
  cloud.Object().SetPosition({0, 0, -10});
  other.Object().SetPosition({0, 1, -10});
  Frames(1);
  EXPECT_EQ(first.unseen, 1);
  EXPECT_EQ(second.unseen, 0);  // its object went inactive before its turn
  EXPECT_EQ(otherEars.unseen, 1);
  Frames(1);
  ASSERT_EQ(w.renderers.size(), 3u);
  EXPECT_TRUE(w.renderers.back()->IsVisible());
}

TEST_F(VisibilityTest, WithoutAMainCameraNothingChanges) {
  Renderer& r = Cube("Cloud", {0, 0, 10});
  UnseenCounter& ears = Ears(r);
  Frames(1);
  w.Destroy(camera->Object());
  EXPECT_EQ(w.mainCamera, nullptr);
  r.Object().SetPosition({0, 0, -10});
  Frames(2);
  EXPECT_TRUE(r.IsVisible());
  EXPECT_EQ(ears.unseen, 0);
}

TEST_F(VisibilityTest, AnInactiveMainCameraSeesNothing) {
  Renderer& r = Cube("Cloud", {0, 0, 10});
  UnseenCounter& ears = Ears(r);
  Frames(1);
  camera->Object().SetActive(false);
  Frames(2);
  EXPECT_FALSE(r.IsVisible());
  EXPECT_EQ(ears.unseen, 1);
}

TEST_F(VisibilityTest, TheFrustumFollowsTheCameraSettings) {
  struct Case {
    const char* name;
    Vec3 at;
    bool seen;
  };
  // 60 degrees vertical, aspect 1, near 0.3, far 400: at depth 10 the view is
  // about +-5.77 wide and high.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, true},
      {"behind", {0, 0, -10}, false},
      {"inside the right edge", {6, 0, 10}, true},
      {"past the right edge", {6.7f, 0, 10}, false},
      {"past the left edge", {-6.7f, 0, 10}, false},
      {"past the top edge", {0, 6.7f, 10}, false},
      {"straddling the near plane", {0, 0, 0.5f}, true},
      {"just before the far plane", {0, 0, 400.3f}, true},
      {"beyond the far plane", {0, 0, 401}, false},
  };
  for (const Case& k : cases) {
    Bounds b{k.at - Vec3(0.5f), k.at + Vec3(0.5f)};
    EXPECT_EQ(camera->SeesBounds(b), k.seen) << k.name;
  }
  // Turned to look along +x, the camera sees what was on its right.
  camera->Object().SetRotation(EulerDeg(0, 90, 0));
  EXPECT_TRUE(camera->SeesBounds({Vec3(9.5f, -0.5f, -0.5f), Vec3(10.5f, 0.5f, 0.5f)}));
  EXPECT_FALSE(camera->SeesBounds({Vec3(-0.5f, -0.5f, 9.5f), Vec3(0.5f, 0.5f, 10.5f)}));
  // A narrower field of view loses the edge.
  camera->Object().SetRotation(Identity());
  camera->fieldOfView = 30;
  EXPECT_FALSE(camera->SeesBounds({Vec3(3.5f, -0.5f, 9.5f), Vec3(4.5f, 0.5f, 10.5f)}));
}

// What "seen" means, written out plainly: the sphere round the mesh bounds
// against each plane of the camera's frustum, and the world box where the
// sphere straddles. The pass must agree with it for every renderer, however
// it arranges the work.
bool SeenByTheRule(const Camera& camera, const Renderer& r) {
  const Frustum f = Frustum::Of(ViewProjection(camera, camera.aspect));
  const GameObject& o = r.Object();
  const Vec3 s = glm::abs(o.LossyScale());
  const float radius = r.mesh->boundsRadius * std::max(s.x, std::max(s.y, s.z));
  const Vec3 local = r.mesh->bounds.Center();
  const Vec3 c = local == Vec3(0) ? o.Position() : o.TransformPoint(local);
  bool inside = true;
  for (const Vec4& p : f.planes) {
    const float d = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
    if (d < -radius) return false;
    if (d < radius) inside = false;
  }
  return inside || f.Touches(r.WorldBounds());
}

TEST_F(VisibilityTest, EveryRendererIsSeenExactlyByTheSphereThenBoxRule) {
  auto off = std::make_shared<Mesh>();
  off->positions = {{0.5f, 0.5f, 0.5f}, {2.5f, 1.5f, 1.5f}, {1.5f, 0.5f, 3.5f}};
  off->indices = {0, 1, 2};
  off->Finish();
  // A fixed scatter in front of, beside, behind and beyond the camera, some
  // straddling the planes; a small generator of its own, so no draw of the
  // game's is taken.
  uint32_t state = 12345;
  auto next = [&state](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(state >> 8) / 16777215.0f;
  };
  std::vector<Renderer*> all;
  for (int i = 0; i < 300; ++i) {
    Renderer& r = Cube("Scattered", {next(-30, 30), next(-30, 30), next(-20, 420)});
    if (i % 3 == 0) r.mesh = off;
    r.Object().SetLocalScale(Vec3(next(0.2f, 6), next(0.2f, 6), next(0.2f, 6)));
    r.Object().SetRotation(EulerDeg(next(0, 360), next(0, 360), next(0, 360)));
    all.push_back(&r);
  }
  int seen = 0, unseen = 0;
  for (int frame = 0; frame < 120; ++frame) {
    camera->Object().SetPositionAndRotation({next(-3, 3), next(-3, 3), next(-3, 3)},
                                            EulerDeg(next(-40, 40), next(-40, 40), 0));
    camera->fieldOfView = next(30, 90);
    Frames(1);
    for (const Renderer* r : all) {
      ASSERT_EQ(r->IsVisible(), SeenByTheRule(*camera, *r)) << "frame " << frame;
      (r->IsVisible() ? seen : unseen)++;
    }
  }
  EXPECT_GT(seen, 1000);
  EXPECT_GT(unseen, 1000);
}

}  // namespace
}  // namespace engine
