/*
 * Turns the sun for a known time and checks that its direction circles the vertical axis without
 * changing height or length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Render.h"
#include "engine/World.h"
#include "game/tower/Sun.h"

namespace game {
namespace {

TEST(SunTest, TurnsTheLightSlowlyAndKeepsItsHeight) {
  engine::World world;
  auto& sun = world.CreateObject("Sun").AddComponent<Sun>();
  sun.TurnSpeed = 2;
  world.Tick(0.05f);
  const engine::Vec3 first = world.Look().sunDirection;
  const float azimuth = sun.Azimuth;
  for (int i = 0; i < 100; ++i) world.Tick(0.05f);  // 5 s
  // A hundred ticks of 0.05 s at 2 degrees a second make 10 degrees.
  EXPECT_NEAR(sun.Azimuth - azimuth, 10, 1e-3f);
  const engine::Vec3 later = world.Look().sunDirection;
  EXPECT_NEAR(glm::length(later), 1, 1e-5f);
  EXPECT_NEAR(later.y, first.y, 1e-5f);  // the same height above the horizon
  EXPECT_LT(later.y, 0);                 // shining down
  // Only the horizontal parts are compared. The full vectors share a vertical part, so the angle
  // between them would be less than 10.
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(engine::Vec2(first.x, first.z)),
                                              glm::normalize(engine::Vec2(later.x, later.z))))),
              10, 1e-2f);
}

}  // namespace
}  // namespace game
