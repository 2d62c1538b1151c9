/*
 * Checks that the angles Rotate reads from a quaternion rebuild the same rotation, and that the
 * component advances only its Y angle, by scaled time.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "game/tower/Rotate.h"

namespace game {
namespace {

TEST(RotateTest, EulerAnglesReadBackWhatBuiltTheRotation) {
  const engine::Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {20, -70, 15},
                                {-40, 120, -100}, {89, 10, 0}};
  for (const engine::Vec3& e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
    const engine::Quat q = engine::EulerDeg(e);
    const engine::Quat back = engine::EulerDeg(Rotate::EulerAngles(q));
    // A quaternion and its negative are the same rotation, hence the absolute value. Rotations are
    // compared instead of angles because different triples can describe one rotation.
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
  // Ten ticks of 0.05 s at 100 degrees a second make 50 degrees, counted from the angle after the
  // first tick.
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

}  // namespace
}  // namespace game
