/*
 * Checks the vertices and particle states behind bursts, ribbons, trails and bolts by calling the
 * builders directly with a chosen eye position, so no GL context is needed. ParticleAt works out
 * one particle from the system, its index, a time and an origin. The other builders append
 * triangles to the caller's vector, six vertices for each stretch between two points, so a test
 * clears the vector or takes a new one before it counts again.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "render/EffectGeometry.h"

namespace render {
namespace {

using engine::Vec3;

// The world owns the object and its component, and ps_ only points at it. Each test gets a new
// world, so one that switches looping on or plays again does not affect the next.
class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject& o = world_.CreateObject("Burst");
    ps_ = &o.AddComponent<engine::ParticleSystem>();
    ps_->count = 64;
    ps_->lifetime = 1;
    ps_->speed = 6;
    ps_->gravity = 4;
    ps_->size = 0.3f;
  }
  engine::World world_;
  engine::ParticleSystem* ps_ = nullptr;
};

TEST_F(ParticlesTest, ABurstIsTheSameEveryTimeForTheSameSeedAndTime) {
  ParticleState a, b;
  for (int i = 0; i < ps_->count; ++i) {
    const bool liveA = ParticleAt(*ps_, i, 0.3, Vec3(1, 2, 3), a);
    const bool liveB = ParticleAt(*ps_, i, 0.3, Vec3(1, 2, 3), b);
    ASSERT_EQ(liveA, liveB);
    // For a particle that is not alive only the answer has to match; its state is not looked at.
    if (!liveA) continue;
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.size, b.size);
  }
  // The next play has a fresh seed: the particles go elsewhere.
  ParticleAt(*ps_, 0, 0.3, Vec3(0), a);
  ps_->Play();
  ParticleAt(*ps_, 0, 0.3, Vec3(0), b);
  EXPECT_NE(a.position, b.position);
}

TEST_F(ParticlesTest, ParticlesLiveBetweenTheStartAndTheirLifetime) {
  ParticleState p;
  EXPECT_FALSE(ParticleAt(*ps_, 0, -0.1, Vec3(0), p)) << "not before the start";
  int alive = 0;
  // Each true adds 1. All 64 must be out after 0.05, so no particle may start later or die sooner
  // than that.
  for (int i = 0; i < ps_->count; ++i) alive += ParticleAt(*ps_, i, 0.05, Vec3(0), p);
  EXPECT_EQ(alive, ps_->count) << "all are out at the beginning";
  alive = 0;
  for (int i = 0; i < ps_->count; ++i) alive += ParticleAt(*ps_, i, 1.01, Vec3(0), p);
  EXPECT_EQ(alive, 0) << "none is left after the lifetime";
  // A looping system always has some out, at any time.
  ps_->loop = true;
  // With a lifetime of 1, the last time lies some hundred lifetimes in, so particles must be born
  // again and again instead of running out.
  for (double t : {0.5, 3.25, 100.7}) {
    alive = 0;
    for (int i = 0; i < ps_->count; ++i) alive += ParticleAt(*ps_, i, t, Vec3(0), p);
    // 64 / 3 is 21 in whole numbers, so at least 22 must be alive.
    EXPECT_GT(alive, ps_->count / 3) << t;
  }
}

TEST_F(ParticlesTest, BurstsSpreadFromTheOriginFallAndShrink) {
  const Vec3 origin(5, 10, -2);
  ParticleState early, late;
  float spread = 0, dropEarly = 0, dropLate = 0;
  for (int i = 0; i < ps_->count; ++i) {
    ASSERT_TRUE(ParticleAt(*ps_, i, 0.1, origin, early));
    // Some particles may have died by 0.65. They are skipped before anything is added, so the
    // early and late sums cover the same particles and can be compared.
    if (!ParticleAt(*ps_, i, 0.65, origin, late)) continue;
    // Height is set to 0 on both sides, so falling does not count as spreading.
    spread += glm::distance(Vec3(late.position.x, 0, late.position.z), Vec3(origin.x, 0, origin.z));
    dropEarly += early.position.y - origin.y;
    dropLate += late.position.y - origin.y;
    EXPECT_LT(late.size, early.size);
    EXPECT_LE(glm::distance(late.position, origin), ps_->speed + ps_->gravity)
        << "drag keeps bursts compact";
  }
  // The limit is 0.5 * 64 * 0.3 = 9.6 for the sum, or 0.15 for each particle if all are still
  // alive.
  EXPECT_GT(spread, 0.5f * ps_->count * 0.3f) << "they fly apart";
  EXPECT_LT(dropLate, dropEarly) << "gravity pulls them down";
}

TEST(EffectStrip, ARibbonFacesTheEyeWithTheGivenWidths) {
  const Vec3 pts[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const float widths[3] = {0.2f, 0.4f, 0.6f};
  const engine::Vec4 colors[3] = {engine::Vec4(1), engine::Vec4(1), engine::Vec4(1)};
  std::vector<EffectVertex> out;
  // Three points make two stretches of two triangles each, which is 12 vertices. The ribbon runs
  // along x and is seen along z, so its width can only go along y.
  AppendStrip(pts, widths, colors, 3, Vec3(1, 0, -10), out);
  ASSERT_EQ(out.size(), 12u);
  // Seen from -z, the ribbon's width runs along y.
  for (const EffectVertex& v : out) EXPECT_NEAR(v.position.z, 0, 1e-5f);
  EXPECT_NEAR(std::abs(out[0].position.y - out[1].position.y), 0.2f, 1e-5f);
  // The second stretch starts at vertex 6; 8 and 11 are its two corners at the last point, where
  // the width is 0.6.
  EXPECT_NEAR(std::abs(out[8].position.y - out[11].position.y), 0.6f, 1e-5f);
  out.clear();
  AppendStrip(pts, widths, colors, 1, Vec3(0, 0, -10), out);
  EXPECT_TRUE(out.empty()) << "one point is no ribbon";
}

TEST(EffectTrail, TheTrailNarrowsAndFadesTowardsItsOldestPointAndReachesTheObject) {
  engine::World world;
  engine::GameObject& o = world.CreateObject("Plane");
  auto& trail = o.AddComponent<engine::TrailRenderer>();
  trail.lifetime = 1;
  trail.width = 0.5f;
  trail.color = engine::Color(1, 0.5f, 0, 0.8f);
  for (int i = 0; i < 5; ++i) {
    // The object has to move before Update, which records where it is now. This leaves points at x
    // = 0 to 4 with times 0 to 0.4, all younger than the lifetime of 1.
    o.SetPosition(Vec3(float(i), 0, 0));
    trail.Update(0.1 * i);
  }
  ASSERT_EQ(trail.PointCount(), 5);
  std::vector<EffectVertex> out;
  AppendTrail(trail, Vec3(4.5f, 0, 0), 0.5, Vec3(2, 0, -10), out);
  ASSERT_EQ(out.size(), 6u * 5) << "five recorded points and the object now";
  const EffectVertex& oldest = out.front();
  const EffectVertex& newest = out.back();
  EXPECT_LT(oldest.color.w, newest.color.w);
  EXPECT_NEAR(newest.color.w, 0.8f, 1e-5f);
  // Red 1 times alpha 0.8 gives 0.8.
  EXPECT_NEAR(newest.color.x, 0.8f, 1e-5f) << "premultiplied";
  EXPECT_NEAR(out[out.size() - 2].position.x, 4.5f, 1e-4f);
  const float oldWidth = std::abs(out[0].position.y - out[1].position.y);
  // At time 0.5 the oldest point has used up half its lifetime, so its width must have dropped
  // below 0.5 * 0.6 = 0.3.
  EXPECT_LT(oldWidth, 0.5f * 0.6f);
  trail.emitting = false;
  out.clear();
  // The object's position is no longer joined on, which leaves the five recorded points and four
  // stretches between them.
  AppendTrail(trail, Vec3(9, 0, 0), 0.5, Vec3(2, 0, -10), out);
  EXPECT_EQ(out.size(), 6u * 4) << "a trail that stopped emitting no longer follows";
}

TEST(EffectTrail, AnEdgeColourLaysAWiderRibbonUnderTheTrail) {
  engine::World world;
  engine::GameObject& o = world.CreateObject("Plane");
  auto& trail = o.AddComponent<engine::TrailRenderer>();
  trail.lifetime = 1;
  trail.width = 0.4f;
  trail.color = engine::Color(1, 1, 1, 0.9f);
  for (int i = 0; i < 4; ++i) {
    o.SetPosition(Vec3(float(i), 0, 0));
    trail.Update(0.1 * i);
  }
  std::vector<EffectVertex> plain, edged;
  // Built once before the edge is set and once after, so the two results differ by the edge alone.
  // Four points and the object make four stretches: 24 vertices plain, 48 with the edge.
  AppendTrail(trail, Vec3(3.5f, 0, 0), 0.4, Vec3(2, 0, -10), plain);
  trail.edgeColor = engine::Color(0.1f, 0.2f, 0.5f, 0.5f);
  trail.edgeWidth = 2;
  AppendTrail(trail, Vec3(3.5f, 0, 0), 0.4, Vec3(2, 0, -10), edged);
  ASSERT_EQ(edged.size(), plain.size() * 2) << "the edge strip, then the ribbon";
  // The ribbon itself is drawn last, as it was without an edge.
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(edged[plain.size() + i].position, plain[i].position);
    EXPECT_EQ(edged[plain.size() + i].color, plain[i].color);
  }
  // The newest quad: the edge twice as wide, dark and fainter.
  const size_t last = plain.size() - 1;
  // The last two vertices lie on opposite sides of the newest end, so their distance in y is the
  // width there. In the edged vector the same indices fall in the edge strip, which comes first.
  const float ribbon = std::abs(plain[last].position.y - plain[last - 1].position.y);
  const float edge = std::abs(edged[last].position.y - edged[last - 1].position.y);
  EXPECT_NEAR(edge, ribbon * 2, 1e-4f);
  EXPECT_NEAR(edged[last].color.w, 0.5f, 1e-5f);
  // Premultiplied, the edge's red is 0.1 * 0.5 = 0.05, against a limit of 0.9 * 0.2 = 0.18.
  EXPECT_LT(edged[last].color.x, plain[last].color.x * 0.2f);
}

TEST(EffectBolt, ABoltRunsFromEndToEndAndFlickersWithItsSeed) {
  const Vec3 from(0, 0, 0), to(0, 10, 0);
  std::vector<EffectVertex> a, b;
  AppendBolt(from, to, 7, engine::Color(0.5f, 0.7f, 1, 1), 1, Vec3(0, 5, -10), a);
  AppendBolt(from, to, 8, engine::Color(0.5f, 0.7f, 1, 1), 1, Vec3(0, 5, -10), b);
  // 144 vertices for either seed: the seed moves the points but does not change how many there
  // are, so the two bolts can be compared one by one.
  ASSERT_EQ(a.size(), 2u * 12 * 6);
  ASSERT_EQ(a.size(), b.size());
  // The ends sit on the two objects (the strip's centre line).
  EXPECT_NEAR((a[0].position.y + a[1].position.y) * 0.5f, 0, 1e-4f);
  EXPECT_NEAR((a[a.size() - 1].position.y + a[a.size() - 2].position.y) * 0.5f, 10, 1e-4f);
  bool differ = false;
  for (size_t i = 0; i < a.size(); ++i) differ = differ || a[i].position != b[i].position;
  EXPECT_TRUE(differ) << "another seed, another zig-zag";
  // With premultiplied colours, an alpha of 0 takes nothing away from what lies behind, so the
  // colour is only added to it.
  EXPECT_EQ(a[0].color.w, 0) << "the glow adds light";
  std::vector<EffectVertex> none;
  // A bolt between equal ends has no direction to follow, and the next call passes 0 where the
  // others pass 1. Both append to the same vector, so one check covers them.
  AppendBolt(from, from, 7, engine::Color(1), 1, Vec3(0, 0, -10), none);
  AppendBolt(from, to, 7, engine::Color(1), 0, Vec3(0, 0, -10), none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace render
