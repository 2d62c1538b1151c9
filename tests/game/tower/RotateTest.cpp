#include <gtest/gtest.h>

#include "engine/World.h"
#include "game/tower/Rotate.h"
#include "game/tower/Sun.h"
#include "engine/Render.h"

namespace game {
namespace {

TEST(RotateTest, EulerAnglesReadBackWhatBuiltTheRotation) {
  const engine::Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {20, -70, 15},
                                {-40, 120, -100}, {89, 10, 0}};
  for (const engine::Vec3& e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
    const engine::Quat q = engine::EulerDeg(e);
    const engine::Quat back = engine::EulerDeg(Rotate::EulerAngles(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
  }
}

TEST(RotateTest, SpinsAHundredDegreesASecondAboutYAndKeepsTheTilt) {
  engine::World world;
  engine::GameObject& o = world.CreateObject("Spinner");
  o.SetLocalRotation(engine::EulerDeg(20, 30, -10));
  auto& rotate = o.AddComponent<Rotate>();
  world.Tick(0.05f);  // the first frame takes the angles, then turns
  const engine::Vec3 start = rotate.angle;
  EXPECT_NEAR(start.x, 20, 1e-3f);
  EXPECT_NEAR(start.z, -10, 1e-3f);
  for (int i = 0; i < 10; ++i) world.Tick(0.05f);
  EXPECT_NEAR(rotate.angle.y - start.y, 50, 1e-3f);
  EXPECT_NEAR(rotate.angle.x, 20, 1e-4f);
  EXPECT_NEAR(rotate.angle.z, -10, 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(o.LocalRotation(), engine::EulerDeg(rotate.angle))), 1, 1e-5f);
  // Paused time holds it.
  world.time.timeScale = 0;
  const float y = rotate.angle.y;
  world.Tick(0.05f);
  EXPECT_EQ(rotate.angle.y, y);
}

TEST(SunTest, TurnsTheLightSlowlyAndKeepsItsHeight) {
  engine::World world;
  auto& sun = world.CreateObject("Sun").AddComponent<Sun>();
  sun.TurnSpeed = 2;
  world.Tick(0.05f);
  const engine::Vec3 first = world.Look().sunDirection;
  const float azimuth = sun.Azimuth;
  for (int i = 0; i < 100; ++i) world.Tick(0.05f);  // 5 s
  EXPECT_NEAR(sun.Azimuth - azimuth, 10, 1e-3f);
  const engine::Vec3 later = world.Look().sunDirection;
  EXPECT_NEAR(glm::length(later), 1, 1e-5f);
  EXPECT_NEAR(later.y, first.y, 1e-5f);  // the same height above the horizon
  EXPECT_LT(later.y, 0);                 // shining down
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(engine::Vec2(first.x, first.z)),
                                              glm::normalize(engine::Vec2(later.x, later.z))))),
              10, 1e-2f);
}

}  // namespace
}  // namespace game
