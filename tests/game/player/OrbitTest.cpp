/*
 * Checks how the orbit rig carries the planes round the tower: the recorded start, the degrees
 * turned per frame in each run state, and the snap back half a second after a reorient. Each test
 * builds the flight scene, sets flags or local positions, ticks, and measures the turn from world
 * positions and rotations. The measuring helpers give the turn a sign, so turning the wrong way
 * fails as surely as turning too far.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FlightFixture.h"
#include "game/player/Orbit.h"

namespace game {
namespace {

using engine::Quat;
using engine::Vec3;

constexpr Vec3 kDown{0, -1, 0};

class OrbitTest : public FlightFixture {
 protected:
  engine::GameObject& Rig() { return *scene.orbitRig; }
  // Signed degrees turned about the downward axis through the tower's centre.
  static float TurnAboutDown(Vec3 from, Vec3 to) {
    // Height is dropped so that only the turn round the tower counts. The radius scales both
    // arguments of atan2 alike and cancels out.
    const Vec3 a(from.x, 0, from.z), b(to.x, 0, to.z);
    return glm::degrees(std::atan2(glm::dot(glm::cross(a, b), kDown), glm::dot(a, b)));
  }
  static float RotationAboutDown(Quat from, Quat to) {
    const Quat d = to * glm::inverse(from);
    // The angle carries no direction of its own; whether the axis points up or down supplies the
    // sign.
    const float angle = glm::degrees(glm::angle(d));
    return glm::dot(glm::axis(d), kDown) < 0 ? -angle : angle;
  }
  // Snapped back in this frame's routines; the orbit step after them has
  // already turned it by one frame (75 degrees/s for 1/60 s).
  void ExpectAtStart() {
    const float oneFrame = 75.0f * kFrame;
    EXPECT_NEAR(TurnAboutDown(Vec3(0, 22, -8), Rig().Position()), oneFrame, 1e-3);
    EXPECT_NEAR(RotationAboutDown(engine::Identity(), Rig().Rotation()), oneFrame, 1e-3);
  }
  // Where a plane snapped to the start stands after that same step.
  Vec3 StartTurnedOneFrame() {
    return glm::angleAxis(glm::radians(75.0f * kFrame), kDown) * Vec3(0, 22, -8);
  }
};

TEST_F(OrbitTest, RecordsWhereTheRigAndBothPlanesStartAtTheFirstFrame) {
  BuildFlight();
  EXPECT_EQ(orbit->StartingPosition, Vec3(0, 22, -8));
  EXPECT_EQ(orbit->PlanePosition, Vec3(0, 22, -8));
  EXPECT_EQ(orbit->WrightPosition, Vec3(0, 22, -8));
  EXPECT_EQ(orbit->Cylinder, world.Find("Cylinder"));
}

TEST_F(OrbitTest, OneFrameTurnsByFrameTimeTimesSpeedOncePerPassingTest) {
  BuildFlight();
  struct Case {
    const char* what;
    bool startGame, restart, demo;
    float speed;
    float degrees;
  };
  // With the 0.02 s tick below, 75 degrees/s gives 1.5 and 200 gives 4. Playing and demo each add
  // a step of their own, so both together give 3, while a restart holds back the playing one.
  const Case cases[] = {
      {"menu demo", false, false, true, 75, 1.5f},
      {"playing", true, false, false, 75, 1.5f},
      {"playing and demo both", true, false, true, 75, 3.0f},
      {"respawn holds the orbit", true, true, false, 75, 0},
      {"speed 0 during a run", true, false, false, 0, 0},
      {"stopped", false, false, false, 75, 0},
      {"boosted", true, false, false, 200, 4.0f},
  };
  for (const Case& c : cases) {
    gm->StartGame = c.startGame;
    gm->Restart = c.restart;
    gm->Demo = c.demo;
    gm->PlaneOrbitSpeed = c.speed;
    const Vec3 p0 = Rig().Position();
    const Quat q0 = Rig().Rotation();
    world.Tick(0.02f);
    EXPECT_NEAR(TurnAboutDown(p0, Rig().Position()), c.degrees, 1e-3) << c.what;
    EXPECT_NEAR(RotationAboutDown(q0, Rig().Rotation()), c.degrees, 1e-3) << c.what;
    // The circle keeps its radius and height.
    EXPECT_NEAR(glm::length(Vec3(Rig().Position().x, 0, Rig().Position().z)), 8, 1e-4) << c.what;
    EXPECT_NEAR(Rig().Position().y, 22, 1e-5) << c.what;
  }
}

TEST_F(OrbitTest, ThePlanesTurnWithTheRigNoseFirst) {
  BuildFlight();
  for (int i = 0; i < 40; ++i) {
    const Vec3 before = scene.player->Position();
    Tick();
    const Vec3 step = scene.player->Position() - before;
    // A step of zero length could not be normalised below.
    ASSERT_GT(glm::length(step), 0);
    EXPECT_GT(glm::dot(glm::normalize(step), scene.player->Forward()), 0.99f);
  }
}

TEST_F(OrbitTest, ReorientTwiceWithinHalfASecondSnapsTwice) {
  BuildFlight();
  StartRun();
  // With the demo on as well the rig would turn twice a frame, and the one-frame allowance of 1.25
  // degrees would not fit.
  gm->Demo = false;
  // Held still, so only the snaps move the planes.
  PaperBody().isKinematic = true;
  // Half a second at 75 degrees/s takes the rig 37.5 degrees from the start, so a snap shows.
  Tick(30);
  const double t0 = Now();
  orbit->Reorient();
  RunUntil(t0, 0.2);
  orbit->Reorient();
  // Moved off the rig after both calls, so the snap has an offset to undo on each plane.
  scene.player->SetLocalPosition(Vec3(0, 5, 0));
  scene.wright->SetLocalPosition(Vec3(0, -4, 0));

  RunUntil(t0, 0.5 - kFrame);
  EXPECT_GT(glm::distance(Rig().Position(), Vec3(0, 22, -8)), 0.1f);
  RunUntil(t0, 0.5);
  ExpectAtStart();
  EXPECT_NEAR(glm::distance(scene.player->Position(), StartTurnedOneFrame()), 0, 1e-4);
  EXPECT_NEAR(glm::distance(scene.wright->Position(), StartTurnedOneFrame()), 0, 1e-4);

  // Off again, and the second call snaps it back at its own 0.5 s.
  scene.player->SetLocalPosition(Vec3(0, 5, 0));
  // About 0.2 s after the first snap the rig has turned some 15 degrees, a chord of about 2 units,
  // well over the 0.1 asked for.
  RunUntil(t0, 0.7 - kFrame);
  EXPECT_GT(glm::distance(Rig().Position(), Vec3(0, 22, -8)), 0.1f);
  RunUntil(t0, 0.7);
  ExpectAtStart();
  EXPECT_NEAR(glm::distance(scene.player->Position(), StartTurnedOneFrame()), 0, 1e-4);
}

TEST_F(OrbitTest, ReorientFromDeathBringsOnlyTheRigBack) {
  BuildFlight();
  StartRun();
  gm->Demo = false;
  PaperBody().isKinematic = true;
  Tick(30);
  scene.player->SetLocalPosition(Vec3(0, -6, 0));
  const double t0 = Now();
  orbit->ReorientFromDeath();
  RunUntil(t0, 0.5);
  ExpectAtStart();
  EXPECT_EQ(scene.player->LocalPosition(), Vec3(0, -6, 0));
  // The rig's height of 22 less the plane's untouched offset of 6.
  EXPECT_NEAR(scene.player->Position().y, 16, 1e-4);
}

}  // namespace
}  // namespace game
