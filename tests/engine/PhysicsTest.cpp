/*
 * These tests drive rigidbodies through a World and compare the outcome with hand-computed motion.
 * A typical test creates objects, sets public fields or queues forces on their Rigidbody, calls
 * Tick, then reads velocity, position and pending force back. Settings must be in place before the
 * Tick that should use them, because the step consumes the queued forces. The later tests need no
 * stepping: they look at the world's lists of bodies and colliders, the search for a collider's
 * body, and the layer matrix.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace engine {
namespace {

// One Tick of this length is expected to run exactly one physics step, so the tests can work out
// results for a single step by hand.
constexpr float kStep = 0.02f;

// Counts physics steps rather than frames, since the two differ when a frame is shorter than a
// step or time is stopped.
class StepCounter final : public Component {
  SKY_COMPONENT(StepCounter)
 public:
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // The returned reference points at a component owned through w, so it must not be used once its
  // object is destroyed.
  Rigidbody& Body(const char* name, Vec3 position = Vec3(0)) {
    auto& o = w.CreateObject(name);
    o.SetPosition(position);
    return o.AddComponent<Rigidbody>();
  }
  World w;
};

TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatUseIt) {
  Rigidbody& falling = Body("Falling", {0, 10, 0});
  Rigidbody& floating = Body("Floating", {0, 10, 0});
  floating.useGravity = false;
  w.Tick(kStep);
  const float v = -9.81f * kStep;
  EXPECT_FLOAT_EQ(falling.velocity.y, v);
  // Velocity is updated before position, so the first step already moves the body: v = -9.81 *
  // 0.02 = -0.1962, and y = 10 - 0.1962 * 0.02 = 9.996076. Moving first would leave y at 10.
  EXPECT_FLOAT_EQ(falling.Object().Position().y, 10 + v * kStep);
  EXPECT_EQ(floating.velocity, Vec3(0));
  EXPECT_EQ(floating.Object().Position(), Vec3(0, 10, 0));

  w.GetPhysics().gravity = Vec3(2, 0, 0);
  w.Tick(kStep);
  EXPECT_FLOAT_EQ(falling.velocity.x, 2 * kStep);
  // The new gravity has no y part, so the y velocity from the first step is kept unchanged while x
  // starts to grow.
  EXPECT_FLOAT_EQ(falling.velocity.y, v);
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndDoNotMoveByVelocity) {
  Rigidbody& body = Body("Kinematic", {1, 2, 3});
  body.isKinematic = true;
  body.velocity = Vec3(5, 0, 0);
  body.AddForce(Vec3(100, 0, 0));
  body.AddForce(Vec3(0, 100, 0), ForceMode::Impulse);
  w.Tick(kStep);
  EXPECT_EQ(body.Object().Position(), Vec3(1, 2, 3));
  // The velocity is stored as set but not turned into motion, and neither force has changed it.
  EXPECT_EQ(body.velocity, Vec3(5, 0, 0));
  EXPECT_EQ(body.PendingForce(), Vec3(0));
  EXPECT_EQ(body.PendingImpulse(), Vec3(0));

  // The dropped forces do not come back when the body turns dynamic.
  body.isKinematic = false;
  body.useGravity = false;
  body.velocity = Vec3(0);
  w.Tick(kStep);
  EXPECT_EQ(body.velocity, Vec3(0));
}

TEST_F(PhysicsTest, ForceActsOverTheStepAndImpulseAtOnce) {
  Rigidbody& pushed = Body("Pushed");
  Rigidbody& kicked = Body("Kicked");
  for (Rigidbody* b : {&pushed, &kicked}) {
    b->useGravity = false;
    b->mass = 2;
  }
  pushed.AddForce(Vec3(10, 0, 0), ForceMode::Force);
  kicked.AddForce(Vec3(10, 0, 0), ForceMode::Impulse);
  w.Tick(kStep);
  // A force is scaled by the step length and an impulse is not: 10 / 2 * 0.02 = 0.1 against 10 / 2
  // = 5.
  EXPECT_FLOAT_EQ(pushed.velocity.x, 10.0f / 2 * kStep);  // 0.1
  EXPECT_FLOAT_EQ(pushed.Object().Position().x, 0.1f * kStep);
  EXPECT_FLOAT_EQ(kicked.velocity.x, 5);
  EXPECT_FLOAT_EQ(kicked.Object().Position().x, 5 * kStep);
  EXPECT_EQ(pushed.PendingForce(), Vec3(0));
  EXPECT_EQ(kicked.PendingImpulse(), Vec3(0));

  // Applied once: the next step coasts.
  w.Tick(kStep);
  EXPECT_FLOAT_EQ(pushed.velocity.x, 0.1f);
  EXPECT_FLOAT_EQ(kicked.velocity.x, 5);
  // Two steps at speed 5 cover 2 * 5 * 0.02 = 0.2, the same as 10 * kStep.
  EXPECT_FLOAT_EQ(kicked.Object().Position().x, 10 * kStep);
}

TEST_F(PhysicsTest, DragShrinksVelocityEachStep) {
  Rigidbody& body = Body("Dragged");
  body.useGravity = false;
  body.drag = 5;
  body.velocity = Vec3(10, 0, 0);
  float expected = 10;
  float x = 0;
  for (int i = 0; i < 10; ++i) {
    w.Tick(kStep);
    // Drag divides the speed by 1 + 5 * 0.02 = 1.1 and the position then uses the reduced speed,
    // so the first step moves 9.0909 * 0.02. Swapping this line with the next would give a
    // different x.
    expected /= 1 + 5 * kStep;
    x += expected * kStep;
  }
  EXPECT_NEAR(body.velocity.x, expected, 1e-5f);
  EXPECT_NEAR(body.Object().Position().x, x, 1e-5f);
  // Checks the loop itself against the closed form: 10 / 1.1^10 is about 3.855.
  EXPECT_NEAR(expected, 10 / std::pow(1.1f, 10.0f), 1e-4f);
}

TEST_F(PhysicsTest, ConstraintsFreezeWorldAxes) {
  struct Case {
    Constraints c;
    Vec3 moves;  // 1 where the body may move
  };
  const Case cases[] = {
      {{true, false, false}, {0, 1, 1}},
      {{false, true, false}, {1, 0, 1}},
      {{false, false, true}, {1, 1, 0}},
      {{true, true, true}, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    // Each case gets its own world instead of the fixture's, so no body from an earlier case is
    // stepped along.
    World world;
    auto& o = world.CreateObject("Body");
    o.SetPosition({1, 2, 3});
    auto& body = o.AddComponent<Rigidbody>();
    body.constraints = k.c;
    // Gravity stays on, so a frozen y axis has to hold against both the impulse and the fall.
    body.AddForce(Vec3(1, 1, 1), ForceMode::Impulse);
    world.Tick(kStep);
    for (int axis = 0; axis < 3; ++axis) {
      SCOPED_TRACE(axis);
      if (k.moves[axis] == 0) {
        EXPECT_EQ(body.velocity[axis], 0);
        // Exact equality is intended: a frozen coordinate may not even pick up a rounding error.
        EXPECT_EQ(o.Position()[axis], Vec3(1, 2, 3)[axis]);
      } else {
        EXPECT_NE(o.Position()[axis], Vec3(1, 2, 3)[axis]);
      }
    }
  }
}

TEST_F(PhysicsTest, ATimeScaleOfZeroRunsNoStep) {
  Rigidbody& body = Body("Body", {0, 5, 0});
  auto& counter = body.Object().AddComponent<StepCounter>();
  w.time.timeScale = 0;
  // Half a second of frames goes by, but scaled by zero it adds no time for physics to use up.
  for (int i = 0; i < 30; ++i) w.Tick(1.0f / 60);
  EXPECT_EQ(counter.steps, 0);
  EXPECT_EQ(body.Object().Position(), Vec3(0, 5, 0));
  EXPECT_EQ(body.velocity, Vec3(0));
}

TEST_F(PhysicsTest, OneSecondAtSixtyFramesRunsFiftySteps) {
  Rigidbody& body = Body("Body");
  body.useGravity = false;
  body.velocity = Vec3(1, 0, 0);
  auto& counter = body.Object().AddComponent<StepCounter>();
  // A frame of 1/60 s is shorter than the 0.02 s step, so some frames run no step and the unused
  // time has to carry over. The count must reach 50 even though sixty rounded additions may not
  // sum to exactly one second.
  for (int i = 0; i < 60; ++i) w.Tick(1.0f / 60);
  EXPECT_EQ(counter.steps, 50);
  EXPECT_NEAR(body.Object().Position().x, 50 * kStep, 1e-5f);
}

TEST_F(PhysicsTest, DisabledAndInactiveBodiesStayPutAndDropForces) {
  Rigidbody& off = Body("Disabled", {0, 1, 0});
  Rigidbody& asleep = Body("Inactive", {0, 1, 0});
  off.SetEnabled(false);
  asleep.Object().SetActive(false);
  // The forces are queued after switching off, once through the component and once through its
  // object, as both ways must behave alike.
  for (Rigidbody* b : {&off, &asleep}) {
    b->velocity = Vec3(3, 0, 0);
    b->AddForce(Vec3(0, 50, 0), ForceMode::Impulse);
  }
  w.Tick(kStep);
  for (Rigidbody* b : {&off, &asleep}) {
    EXPECT_EQ(b->Object().Position(), Vec3(0, 1, 0));
    EXPECT_EQ(b->velocity, Vec3(3, 0, 0));
    // The impulse is discarded rather than stored, otherwise it would kick the body when it is
    // switched on again.
    EXPECT_EQ(b->PendingImpulse(), Vec3(0));
  }
}

TEST_F(PhysicsTest, BodiesMoveInWorldSpaceUnderATransformedParent) {
  auto& parent = w.CreateObject("Rig");
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(EulerDeg(0, 90, 0));
  parent.SetLocalScale(Vec3(2));
  auto& child = w.CreateObject("Plane", &parent);
  child.SetLocalPosition({1, 0, 0});
  const Vec3 start = child.Position();
  auto& body = child.AddComponent<Rigidbody>();
  body.useGravity = false;
  // If this were taken in the parent's space, the quarter turn and the scale of 2 would make it
  // 0.2 along x instead of 0.1 along z.
  body.velocity = Vec3(0, 0, 5);
  w.Tick(kStep);
  const Vec3 moved = child.Position() - start;
  EXPECT_NEAR(moved.x, 0, 1e-5f);
  EXPECT_NEAR(moved.y, 0, 1e-5f);
  EXPECT_NEAR(moved.z, 5 * kStep, 1e-5f);
}

TEST_F(PhysicsTest, AZeroMassDoesNotProduceInfinities) {
  Rigidbody& body = Body("Weightless");
  body.mass = 0;
  body.useGravity = false;
  // Dividing even this tiny impulse by a mass of zero gives infinity, which would spread from the
  // velocity to the position.
  body.AddForce(Vec3(1e-9f, 0, 0), ForceMode::Impulse);
  w.Tick(kStep);
  EXPECT_TRUE(std::isfinite(body.velocity.x));
  EXPECT_TRUE(std::isfinite(body.Object().Position().x));
}

TEST_F(PhysicsTest, RegistriesFollowAttachAndDestroy) {
  Rigidbody& a = Body("A");
  auto& sphere = a.Object().AddComponent<SphereCollider>();
  auto& box = w.CreateObject("B").AddComponent<BoxCollider>();
  EXPECT_EQ(w.bodies, (std::vector<Rigidbody*>{&a}));
  // The list keeps the order of attachment and holds both collider types.
  EXPECT_EQ(w.colliders, (std::vector<Collider*>{&sphere, &box}));
  EXPECT_LT(sphere.Serial(), box.Serial());
  // Zero is not handed out as a serial number.
  EXPECT_NE(sphere.Serial(), 0u);
  // Destroying the object takes its body and its sphere out of the lists at once, without a Tick.
  // The references a and sphere must not be used after this.
  w.Destroy(a.Object());
  EXPECT_TRUE(w.bodies.empty());
  EXPECT_EQ(w.colliders, (std::vector<Collider*>{&box}));
}

TEST_F(PhysicsTest, AttachedBodyIsOnTheObjectOrTheNearestAncestor) {
  auto& root = w.CreateObject("Root");
  auto& rootBody = root.AddComponent<Rigidbody>();
  auto& mid = w.CreateObject("Mid", &root);
  auto& leaf = w.CreateObject("Leaf", &mid);
  auto& leafCollider = leaf.AddComponent<SphereCollider>();
  EXPECT_EQ(leafCollider.AttachedBody(), &rootBody);
  auto& midBody = mid.AddComponent<Rigidbody>();
  // The answer changes when a nearer body is added later, so it can't be fixed at the time the
  // collider is attached.
  EXPECT_EQ(leafCollider.AttachedBody(), &midBody);
  auto& loose = w.CreateObject("Loose").AddComponent<BoxCollider>();
  EXPECT_EQ(loose.AttachedBody(), nullptr);
}

TEST_F(PhysicsTest, LayerMatrixIsSymmetricAndOnByDefault) {
  Physics& p = w.GetPhysics();
  // Goes through all 32 * 32 = 1024 ordered pairs, layers 0 to 31.
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) ASSERT_TRUE(p.LayersCollide(a, b));
  p.SetLayerCollision(3, 9, false);
  EXPECT_FALSE(p.LayersCollide(3, 9));
  EXPECT_FALSE(p.LayersCollide(9, 3));
  EXPECT_TRUE(p.LayersCollide(3, 3));
  EXPECT_TRUE(p.LayersCollide(9, 8));
  // Switching the pair back on with the arguments swapped shows that both orders name the same
  // setting.
  p.SetLayerCollision(9, 3, true);
  EXPECT_TRUE(p.LayersCollide(3, 9));
}

TEST_F(PhysicsTest, LayersOutsideTheRangeAreRefusedWithAnError) {
  Log::SetEcho(false);
  // The log is shared static state, so an error left by an earlier test would make the check below
  // pass for the wrong reason.
  Log::Clear();
  Physics& p = w.GetPhysics();
  // Layer 32 is one past the last valid one. The call must report an error and leave the matrix
  // alone.
  p.SetLayerCollision(32, 0, false);
  EXPECT_TRUE(Log::HasErrors());
  EXPECT_TRUE(p.LayersCollide(0, 31));
  // A query outside the range answers false instead of reading past the matrix.
  EXPECT_FALSE(p.LayersCollide(-1, 0));
  EXPECT_FALSE(p.LayersCollide(0, 32));
  Log::Clear();
  Log::SetEcho(true);
}

}  // namespace
}  // namespace engine
