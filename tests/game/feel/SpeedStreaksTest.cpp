/*
 * Checks when the speed streaks show, how many, how long and how bright they are, and which way
 * they move. Run() sets the run flags and the two speeds in gm, a Tick() lets the streaks follow,
 * and the tests then read the renderers and their shared material. Speeds of 10 and 75 are the
 * normal run, 25 and 200 a boost. The rules for flow, strength and count are tested at the end
 * without a scene.
 */
#include <gtest/gtest.h>

#include "../core/RunCoreFixture.h"
#include "engine/Render.h"
#include "game/feel/SpeedStreaks.h"
#include "game/scene/FeelScene.h"

namespace game {
namespace {

class SpeedStreaksTest : public RunCoreFixture {
 protected:
  SpeedStreaks* streaks = nullptr;

  void SetUp() override {
    RunCoreFixture::SetUp();
    BuildAndStart([this](SceneRefs& r) {
      world.CreateObject("OrbitRig");
      streaks = BuildFeelScene(world, r).streaks;
    });
    ASSERT_NE(streaks, nullptr);
    ASSERT_FALSE(streaks->Streaks.empty());
  }
  void Run(float cylinderSpeed, float orbitSpeed) {
    gm->Demo = false;
    gm->StartGame = true;
    gm->Dead = false;
    gm->Restart = false;
    gm->CylinderSpeed = cylinderSpeed;
    gm->PlaneOrbitSpeed = orbitSpeed;
  }
  size_t ShownNow() const {
    size_t n = 0;
    // A hidden streak stays in the list with its renderer disabled, so the size of the list is the
    // most that can show.
    for (const engine::Renderer* r : streaks->Streaks) n += r->Enabled() ? 1 : 0;
    return n;
  }
  float LongestNow() const {
    // Stays 0 when none shows. The length is the local z scale, the axis the flow test below turns
    // into a direction.
    float longest = 0;
    for (const engine::Renderer* r : streaks->Streaks)
      if (r->Enabled()) longest = std::max(longest, r->Object().LocalScale().z);
    return longest;
  }
};

TEST_F(SpeedStreaksTest, TheMenuAndAStandingRunShowNone) {
  Tick(10);
  EXPECT_EQ(ShownNow(), 0u) << "menu";
  Run(10, 75);
  // Dead and Restart are tried one at a time, at a speed that does show streaks in play, so each
  // has to hide them by itself.
  gm->Dead = true;
  Tick();
  EXPECT_EQ(ShownNow(), 0u) << "dead";
  gm->Dead = false;
  gm->Restart = true;
  Tick();
  EXPECT_EQ(ShownNow(), 0u) << "respawning";
}

TEST_F(SpeedStreaksTest, ABoostShowsMoreLongerAndBrighterStreaksThanTheNormalSpeed) {
  Run(10, 75);
  Tick(5);
  const size_t normal = ShownNow();
  const float normalLength = LongestNow();
  const float normalAlpha = streaks->StreakMaterial->baseColor.w;
  EXPECT_GT(normal, 0u);
  Run(25, 200);
  Tick(5);
  EXPECT_GT(ShownNow(), normal);
  EXPECT_EQ(ShownNow(), streaks->Streaks.size());
  EXPECT_GT(LongestNow(), 2 * normalLength);
  EXPECT_GT(streaks->StreakMaterial->baseColor.w, normalAlpha + 0.2f);
}

TEST_F(SpeedStreaksTest, SwitchedOffNoneShowEvenAtABoost) {
  Run(25, 200);
  streaks->Shown = false;
  Tick(2);
  EXPECT_EQ(ShownNow(), 0u);
  streaks->Shown = true;
  Tick();
  EXPECT_EQ(ShownNow(), streaks->Streaks.size());
  // Within one frame, for two pictures of the same moment.
  streaks->Hide();
  EXPECT_EQ(ShownNow(), 0u);
  // Neither call waits for a Tick(), and Show() has to bring back the full number that was up
  // before Hide().
  streaks->Show();
  EXPECT_EQ(ShownNow(), streaks->Streaks.size());
}

TEST_F(SpeedStreaksTest, StreaksFlowBackAndDownAndStayInTheirBox) {
  Run(10, 75);
  Tick();
  const engine::Vec3 before = streaks->Streaks[0]->Object().LocalPosition();
  Tick();
  const engine::Vec3 after = streaks->Streaks[0]->Object().LocalPosition();
  if (after.x <= before.x) {  // not just scattered back in
    EXPECT_LT(after.y, before.y);
  }
  for (int i = 0; i < 600; ++i) {
    Tick();
    for (const engine::Renderer* r : streaks->Streaks) {
      const engine::Vec3 p = r->Object().LocalPosition();
      // One unit of slack on each side lets a streak end a frame just past the edge of the box.
      ASSERT_GE(p.x, SpeedStreaks::kBoxMin.x - 1);
      ASSERT_LE(p.x, SpeedStreaks::kBoxMax.x + 1);
      ASSERT_GE(p.y, SpeedStreaks::kBoxMin.y - 1);
      ASSERT_LE(p.y, SpeedStreaks::kBoxMax.y + 1);
    }
  }
  // Along the flow: the length runs backwards and down.
  const engine::Vec3 along = streaks->Streaks[0]->Object().LocalRotation() * engine::Vec3(0, 0, 1);
  // The direction has length 1, so with both parts below -0.5 neither can go beyond about -0.87:
  // the streak leans clearly both back and down.
  EXPECT_LT(along.x, -0.5f);
  EXPECT_LT(along.y, -0.5f);
}

TEST(SpeedStreaksRules, FlowStrengthAndCount) {
  EXPECT_EQ(SpeedStreaks::Flow(nullptr), engine::Vec3(0));
  struct Case {
    float flow;
    float strength;
    size_t shown;  // of 18
  };
  // Strength is 0 up to kQuietFlow, 0.5 midway and 1 from kFullFlow on, so a flow of 100 still
  // gives 1. The count is not in proportion: half strength shows 12 of 18, not 9.
  const Case cases[] = {
      {0, 0, 0},
      {SpeedStreaks::kQuietFlow, 0, 0},
      {(SpeedStreaks::kQuietFlow + SpeedStreaks::kFullFlow) / 2, 0.5f, 12},
      {SpeedStreaks::kFullFlow, 1, 18},
      {100, 1, 18},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SpeedStreaks::Strength(c.flow), c.strength, 1e-5f) << c.flow;
    EXPECT_EQ(SpeedStreaks::ShownOf(SpeedStreaks::Strength(c.flow), 18), c.shown) << c.flow;
  }
}

}  // namespace
}  // namespace game
