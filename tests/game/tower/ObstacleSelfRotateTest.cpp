/*
 * Places an obstacle at a chosen difficulty tier and checks the rotation speed, the turning and
 * sinking, and the delayed trails. Activation is what applies the tier and makes the roll, so
 * tests seed the generator before Place(). The resulting speed lands in GameManager, where all
 * obstacles share it, and the later ticks turn the obstacle by it.
 */
#include "game/tower/ObstacleSelfRotate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Random.h"
#include "engine/World.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

// A run state and one spinning obstacle with two trails, placed (enabled) by Place().
class ObstacleSelfRotateTest : public ::testing::Test {
 protected:
  engine::World world;
  GameManager* gm = nullptr;
  engine::GameObject* obstacle = nullptr;
  ObstacleSelfRotate* spin = nullptr;

  void SetUp() override {
    gm = &world.CreateObject("GameManager").AddComponent<GameManager>();
    obstacle = &world.CreateObject("DynamicCubeSmall");
    spin = &obstacle->AddComponent<ObstacleSelfRotate>();
    for (const char* name : {"MWT", "MWTDouble"}) {
      auto& t = world.CreateObject(name, obstacle).AddComponent<engine::TrailRenderer>();
      t.emitting = false;
      t.SetEnabled(false);
      (std::string_view(name) == "MWT" ? spin->MWT : spin->MWTDouble) = &t;
    }
    obstacle->SetActive(false);
    world.Tick(kFrame);
  }
  void Place(int tier) {
    // The tier must be set before the obstacle is activated. Switching it off first makes each
    // call a fresh activation, even when the obstacle is already placed.
    gm->DifficultyTier = tier;
    obstacle->SetActive(false);
    obstacle->SetActive(true);
  }
  float Yaw() const {
    // Turns the forward axis by the rotation and reads its heading in the XZ plane. A yaw of 20
    // gives (sin 20, 0, cos 20), and atan2 returns 20. The result wraps at 180 degrees.
    const engine::Vec3 f = obstacle->Rotation() * engine::Vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
  }
};

TEST_F(ObstacleSelfRotateTest, TheTierSetsTheSharedSpeedAndRollsTheDirectionWhereItMay) {
  struct Case {
    int tier;
    float forward;  // for a roll of 49 or less
    float backward;
  };
  // Tiers 4, 7 and 12 turn the same way for any roll; the others flip sign above 49.
  const Case cases[] = {{4, 20, 20},   {5, 38, -38},  {10, 38, -38}, {6, 52, -52},
                        {11, 52, -52}, {7, 50, 50},   {12, 52, 52}};
  for (const Case& c : cases) {
    bool sawForward = false, sawBackward = false;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(::testing::Message() << "tier " << c.tier << " seed " << seed);
      engine::Random::Seed(seed);
      Place(c.tier);
      ASSERT_GE(spin->RNG, 0);
      ASSERT_LE(spin->RNG, 100);
      const bool forward = spin->RNG <= 49;
      (forward ? sawForward : sawBackward) = true;
      EXPECT_FLOAT_EQ(gm->ObstacleRotationSpeed, forward ? c.forward : c.backward);
    }
    // Without this, forty seeds that all rolled one way would leave the other direction unchecked.
    EXPECT_TRUE(sawForward && sawBackward) << "tier " << c.tier;
  }
}

TEST_F(ObstacleSelfRotateTest, TheBoundaryRollsAndTheTiersThatKeepTheSpeed) {
  // Rolls 49 and 50 sit on either side of the change of direction, and 0 and 100 are the ends of
  // the range.
  EXPECT_FLOAT_EQ(ObstacleSelfRotate::TierSpeed(5, 49, 1), 38);
  EXPECT_FLOAT_EQ(ObstacleSelfRotate::TierSpeed(5, 50, 1), -38);
  EXPECT_FLOAT_EQ(ObstacleSelfRotate::TierSpeed(6, 0, 1), 52);
  EXPECT_FLOAT_EQ(ObstacleSelfRotate::TierSpeed(11, 100, 1), -52);
  // Tier 3 (and every tier without a spin of its own) leaves the last value.
  for (int tier : {0, 1, 2, 3, 8, 9, 13, 14}) {
    // Two different starting values are needed: a tier that wrote a constant could match one of
    // them but not both.
    gm->ObstacleRotationSpeed = 1;
    Place(tier);
    EXPECT_FLOAT_EQ(gm->ObstacleRotationSpeed, 1) << tier;
    gm->ObstacleRotationSpeed = -38;
    Place(tier);
    EXPECT_FLOAT_EQ(gm->ObstacleRotationSpeed, -38) << tier;
  }
}

TEST_F(ObstacleSelfRotateTest, TierSevenSpinsAndSinksTierSixOnlySpins) {
  for (int tier : {7, 6}) {
    SCOPED_TRACE(tier);
    obstacle->SetPosition(engine::Vec3(0, 10, 0));
    obstacle->SetRotation(engine::Quat(1, 0, 0, 0));
    engine::Random::Seed(2);
    Place(tier);
    const float speed = gm->ObstacleRotationSpeed;
    const double t0 = world.time.time;
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);  // half a second
    // Motion is compared over whole fixed steps, not frames, because the two rates differ. Half a
    // second at tier 7 gives a yaw of 50 * 0.5 = 25 degrees and a height of 10 - 5 * 0.5 = 7.5.
    const float stepped = float(std::round((world.time.time - t0) / world.time.fixedDeltaTime)) *
                          world.time.fixedDeltaTime;
    EXPECT_NEAR(Yaw(), speed * stepped, 0.5f);
    EXPECT_NEAR(obstacle->Position().y, tier == 7 ? 10 - 5 * stepped : 10, 1e-3f);
  }
}

TEST_F(ObstacleSelfRotateTest, TrailsLightHalfASecondAfterPlacingAndGoOutWhenPutAway) {
  Place(4);
  const double t0 = world.time.time;
  EXPECT_FALSE(spin->MWT->emitting);
  while (!spin->MWT->emitting && world.time.time - t0 < 2) world.Tick(kFrame);
  EXPECT_GE(world.time.time - t0, 0.5 - 1e-5);
  // A trail can only light on a tick, so it may be up to one frame late.
  EXPECT_LT(world.time.time - t0, 0.5 + kFrame + 1e-5);
  EXPECT_TRUE(spin->MWT->Enabled());
  EXPECT_TRUE(spin->MWTDouble->emitting);
  obstacle->SetActive(false);
  EXPECT_FALSE(spin->MWT->emitting);
  EXPECT_FALSE(spin->MWT->Enabled());
  EXPECT_FALSE(spin->MWTDouble->emitting);
  // Put away before its half second: the trail stays dark when placed again later.
  Place(4);
  for (int i = 0; i < 10; ++i) world.Tick(kFrame);
  obstacle->SetActive(false);
  obstacle->SetActive(true);
  // Ten frames and then twenty make half a second since the first placing, so a countdown left
  // over from it would show here.
  for (int i = 0; i < 20; ++i) world.Tick(kFrame);
  EXPECT_FALSE(spin->MWT->emitting);  // 0.33 s after the second placing
}

TEST_F(ObstacleSelfRotateTest, AnObstacleWithOneTrailLightsIt) {
  spin->MWTDouble = nullptr;
  Place(4);
  for (int i = 0; i < 40; ++i) world.Tick(kFrame);
  EXPECT_TRUE(spin->MWT->emitting);
}

}  // namespace
}  // namespace game
