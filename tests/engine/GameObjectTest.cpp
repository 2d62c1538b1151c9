#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "engine/World.h"

namespace engine {
namespace {

class Marker final : public Component {
  SKY_COMPONENT(Marker)
};

// World values worked out from the local ones alone, the long way, in the
// order the transform's own recompute takes.
struct Expected {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

Expected FromScratch(const GameObject& o) {
  if (!o.Parent()) return {o.LocalPosition(), o.LocalRotation(), o.LocalScale()};
  const Expected p = FromScratch(*o.Parent());
  return {p.position + p.rotation * (p.scale * o.LocalPosition()), p.rotation * o.LocalRotation(),
          p.scale * o.LocalScale()};
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A small tree moved, turned, scaled and re-parented at random, read in
// between (the caches fill on reads): every object's world values and matrix
// stay to the bit what a recompute from scratch gives, so the shortcuts (a
// move only shifts the subtree by kept offsets) change nothing anywhere.
TEST(GameObjectTransform, CachedWorldValuesEqualARecomputeToTheBit) {
  World world;
  std::vector<GameObject*> all;
  all.push_back(&world.CreateObject("Tower"));
  all.push_back(&world.CreateObject("Chunk0", all[0]));
  all.push_back(&world.CreateObject("Chunk1", all[0]));
  all.push_back(&world.CreateObject("Pickup0", all[1]));
  all.push_back(&world.CreateObject("Pickup1", all[1]));
  all.push_back(&world.CreateObject("Spark", all[3]));
  all.push_back(&world.CreateObject("Rig"));
  all.push_back(&world.CreateObject("Plane", all[6]));
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  auto pick = [&] { return all[rng() % all.size()]; };
  auto vec = [&](float span) { return Vec3(unit(rng), unit(rng), unit(rng)) * span; };

  for (int step = 0; step < 4000; ++step) {
    GameObject& o = *pick();
    switch (rng() % 6) {
      case 0:
      case 1:  // moves are the common case, as the tower's chunks slide every step
        o.SetLocalPosition(o.LocalPosition() + vec(0.5f));
        break;
      case 2:
        o.SetLocalRotation(glm::angleAxis(unit(rng) * 3.0f, glm::normalize(vec(1) + Vec3(0, 0.01f, 0))) *
                           o.LocalRotation());
        break;
      case 3:
        o.SetLocalScale(Vec3(1) + vec(0.4f));
        break;
      case 4: {
        GameObject* parent = rng() % 4 == 0 ? nullptr : pick();
        if (parent != &o && !(parent && parent->IsDescendantOf(&o))) o.SetParent(parent, rng() % 2 == 0);
        break;
      }
      default:
        o.SetPosition(vec(20));
        break;
    }
    // Read a few at random, as the frame's walks do, so some caches fill.
    for (int r = 0; r < 3; ++r) (void)pick()->Position();
    if (rng() % 5 == 0) (void)pick()->LocalToWorld();
    for (GameObject* each : all) {
      const Expected want = FromScratch(*each);
      ASSERT_TRUE(SameBits(each->Position(), want.position)) << each->Name() << " at step " << step;
      ASSERT_TRUE(SameBits(each->Rotation(), want.rotation)) << each->Name() << " at step " << step;
      ASSERT_TRUE(SameBits(each->LossyScale(), want.scale)) << each->Name() << " at step " << step;
      const glm::mat3 r = glm::mat3_cast(want.rotation);
      const Mat4& m = each->LocalToWorld();
      ASSERT_TRUE(SameBits(m[0], Vec4(r[0] * want.scale.x, 0))) << each->Name() << " at step " << step;
      ASSERT_TRUE(SameBits(m[3], Vec4(want.position, 1))) << each->Name() << " at step " << step;
    }
  }
}

// The stamp of a subtree changes with anything added, taken or moved below.
TEST(GameObjectTransform, TreeStampChangesWithTheSubtreeOnly) {
  World world;
  GameObject& panel = world.CreateObject("Panel");
  GameObject& label = world.CreateObject("Label", &panel);
  GameObject& other = world.CreateObject("Other");
  struct Case {
    const char* what;
    std::function<void()> change;
    bool panelChanges;
  };
  const Case cases[] = {
      {"a child created", [&] { world.CreateObject("Icon", &label); }, true},
      {"a component added below", [&] { label.AddComponent<Marker>(); }, true},
      {"an object moved in", [&] { other.SetParent(&label); }, true},
      {"an object moved out", [&] { other.SetParent(nullptr); }, true},
      {"an object destroyed below", [&] { world.Destroy(*label.Children().front()); }, true},
      {"another tree changed", [&] { world.CreateObject("Elsewhere", &other); }, false},
      {"a move", [&] { label.SetLocalPosition(Vec3(1, 2, 3)); }, false},
  };
  for (const Case& c : cases) {
    const uint64_t before = panel.TreeStamp();
    c.change();
    EXPECT_EQ(panel.TreeStamp() != before, c.panelChanges) << c.what;
  }
}

}  // namespace
}  // namespace engine
