#include <gtest/gtest.h>

#include <cmath>

#include "engine/Animator.h"
#include "engine/World.h"
#include "game/player/Orbit.h"
#include "game/player/PlaneBank.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

TEST(PlaneBankTest, TheBankFollowsTheTurnAndTightensInAClimb) {
  struct Case {
    float turn, vSpeed, bank;
  };
  const Case cases[] = {
      {0, 0, 0},        // straight: level
      {0, 1, 0},        // a climb alone does not roll
      {100, 0, 0.5f},   // half the full turn
      {200, 0, 1},      // the full turn
      {400, 0, 1},      // held at the full bank
      {-100, 0, -0.5f}, // the other way round
      {100, 1, 0.65f},  // climbing tightens
      {100, -1, 0.35f}, // sinking eases
      {200, 1, 1},      // still no more than full
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PlaneBank::BankFor(c.turn, c.vSpeed), c.bank, 1e-5f)
        << "turn " << c.turn << " vSpeed " << c.vSpeed;
  }
}

class PlaneBankWorld : public ::testing::Test {
 protected:
  engine::World world;
  engine::GameObject* plane = nullptr;
  engine::Animator* anim = nullptr;

  void SetUp() override {
    plane = &world.CreateObject("Plane");
    anim = &plane->AddComponent<engine::Animator>();
    anim->AddFloat("vSpeed", 0);
    anim->AddFloat("Bank", 0);
    plane->AddComponent<PlaneBank>();
  }
  // Turns the plane about the orbit's axis by degrees a second over n frames.
  void Turn(float rate, int frames) {
    for (int i = 0; i < frames; ++i) {
      const engine::Quat step = glm::angleAxis(glm::radians(rate * kFrame), Orbit::kAxis);
      plane->SetRotation(step * plane->Rotation());
      world.Tick(kFrame);
    }
  }
};

TEST_F(PlaneBankWorld, AMeasuredTurnSetsTheBankAndAStraightLineLevelsIt) {
  Turn(100, 90);
  EXPECT_NEAR(anim->GetFloat("Bank"), 0.5f, 0.03f);
  Turn(-100, 90);
  EXPECT_NEAR(anim->GetFloat("Bank"), -0.5f, 0.03f);
  Turn(0, 90);
  EXPECT_NEAR(anim->GetFloat("Bank"), 0, 0.03f);
}

TEST_F(PlaneBankWorld, ASnapBackToTheStartIsNoTurn) {
  Turn(0, 5);
  // A quarter turn in one frame: the rig put back where the scene began.
  plane->SetRotation(glm::angleAxis(glm::radians(90.0f), Orbit::kAxis) * plane->Rotation());
  world.Tick(kFrame);
  EXPECT_NEAR(anim->GetFloat("Bank"), 0, 1e-4f);
}

}  // namespace
}  // namespace game
