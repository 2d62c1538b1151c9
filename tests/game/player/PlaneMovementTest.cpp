/*
 * Checks how the paper plane flies, stops, dies and comes back, down to the frame at which each
 * delayed step happens. A test builds the flight scene first, since that sets the plane, its body
 * and the managers, and then usually starts a run before it changes anything. Calls such as
 * StopGame, Home and Retry act partly at once and partly in later frames, so tests note the time
 * just before the call and measure from there. Much of the result shows in the shared run state of
 * the game manager: score, death flag, tower speed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FlightFixture.h"
#include "engine/Reflect.h"
#include "game/player/PlaneMovement.h"

namespace game {
namespace {

using engine::Vec3;

// The halo has two sides that are checked apart: the object being shown, and the Flash flag of its
// animator. They can differ: right after StopGame the halo is hidden while Flash is already true.
class PlaneMovementTest : public FlightFixture {
 protected:
  engine::Animator& Halo() { return *pm->InvinzHalo; }
  bool HaloShown() { return pm->InvincibiltyHalo->ActiveSelf(); }
  // Ticks until the predicate first holds (at most `limit` seconds) and returns when.
  template <class F>
  double WhenFirst(F pred, double limit) {
    // If the condition already holds, no frame is run and the current time comes back. Running out
    // of time does not fail here: the time returned is then about `limit` after the start, and the
    // caller's comparison with the expected time has to catch it.
    const double from = Now();
    while (!pred() && Now() - from < limit) Tick();
    return Now();
  }
};

TEST_F(PlaneMovementTest, TouchOnAnInactivePlaneChangesNothingNotEvenFly) {
  BuildFlight();
  StartRun();
  PaperBody().velocity = Vec3(0, -3, 0);
  scene.player->SetActive(false);

  pm->Flap();
  EXPECT_FALSE(pm->Fly);
  EXPECT_FLOAT_EQ(PaperBody().velocity.y, -3);

  // Set by hand because a working NoFlap would clear it; still being true shows that the call was
  // ignored. The speed tells the same, as NoFlap would have made it 0.8.
  pm->Fly = true;
  pm->NoFlap();
  EXPECT_TRUE(pm->Fly);
  EXPECT_FLOAT_EQ(PaperBody().velocity.y, -3);
}

// Both calls replace the vertical speed instead of adding to it: a press turns -4 into 0, and a
// release turns 5 into 0.8. The sideways parts 1 and 2 stay as they were.
TEST_F(PlaneMovementTest, PressCutsTheVerticalSpeedAndReleaseFloatsUpKeepingTheRest) {
  BuildFlight();
  StartRun();
  PaperBody().velocity = Vec3(1, -4, 2);
  pm->Flap();
  EXPECT_TRUE(pm->Fly);
  EXPECT_EQ(PaperBody().velocity, Vec3(1, 0, 2));

  PaperBody().velocity = Vec3(1, 5, 2);
  pm->NoFlap();
  EXPECT_FALSE(pm->Fly);
  EXPECT_EQ(PaperBody().velocity, Vec3(1, 0.8f, 2));
}

// The climb impulse needs a held touch at time scale exactly 1, while the downward force of 8 on a
// released touch works at any of the scales tried. A boost or the demo switches both off, and a
// fever changes neither.
TEST_F(PlaneMovementTest, FlightForcesOfOneStepFollowTheirGuards) {
  BuildFlight();
  StartRun();
  const float climb = pm->playerSpeed;
  ASSERT_GT(climb, 0);
  struct Case {
    const char* what;
    bool boost, demo, fever;
    float timeScale;
    bool fly;
    float impulseY, forceY;
  };
  const Case cases[] = {
      {"held", false, false, false, 1, true, climb, 0},
      {"released", false, false, false, 1, false, 0, -8},
      {"held at time scale 0.5", false, false, false, 0.5f, true, 0, 0},
      {"released at time scale 0.5", false, false, false, 0.5f, false, 0, -8},
      {"held at time scale 2", false, false, false, 2, true, 0, 0},
      {"held in a boost", true, false, false, 1, true, 0, 0},
      {"released in a boost", true, false, false, 1, false, 0, 0},
      {"held in the demo", false, true, false, 1, true, 0, 0},
      {"released in the demo", false, true, false, 1, false, 0, 0},
      {"held in a fever", false, false, true, 1, true, climb, 0},
      {"released in a fever", false, false, true, 1, false, 0, -8},
  };
  for (const Case& c : cases) {
    gm->Boost = c.boost;
    gm->Demo = c.demo;
    gm->Fever = c.fever;
    world.time.timeScale = c.timeScale;
    pm->Fly = c.fly;
    // Forces pile up until a physics step uses them. Clearing them and calling the step handler
    // directly leaves just this case's share to read, with nothing integrated yet.
    PaperBody().ClearForces();
    pm->OnPhysicsStep();
    EXPECT_FLOAT_EQ(PaperBody().PendingImpulse().y, c.impulseY) << c.what;
    EXPECT_FLOAT_EQ(PaperBody().PendingForce().y, c.forceY) << c.what;
    EXPECT_EQ(PaperBody().PendingImpulse().x, 0) << c.what;
  }
}

TEST_F(PlaneMovementTest, AtHalfTimeScaleAHeldTouchSinksAndAReleasedOneSinksFaster) {
  BuildFlight();
  StartRun();
  world.time.timeScale = 0.5f;
  // Under drag a falling body settles where drag balances gravity, at gravity divided by drag. A
  // held touch should end up at that speed, and a released one clearly below it because of the
  // extra downward force.
  const float gravityOnly = world.GetPhysics().gravity.y / PaperBody().drag;

  pm->Flap();
  const float before = PaperY();
  Tick(240);
  EXPECT_LT(PaperY(), before);
  // Gravity alone: the held touch adds nothing.
  EXPECT_NEAR(PaperBody().velocity.y, gravityOnly, 0.05f);

  pm->NoFlap();
  Tick(240);
  EXPECT_LT(PaperBody().velocity.y, gravityOnly - 1.0f);
}

// The vertical speed is clamped to the range -1 to 1 before it reaches the animator, so 5 becomes
// 1 and -3 becomes -1.
TEST_F(PlaneMovementTest, VSpeedFollowsTheClampedVerticalSpeedWithFourfoldDamping) {
  BuildFlight();
  StartRun();
  engine::Animator& anim = *pm->anim;
  // Kinematic, so the speed we set stays put.
  PaperBody().isKinematic = true;
  PaperBody().velocity = Vec3(0, 5, 0);
  anim.SetFloat("vSpeed", 0);
  Tick();
  EXPECT_FLOAT_EQ(pm->VerticalVelocity, 1);
  float velocity = 0;
  // One frame of smoothing from 0 towards 1 with a smooth time of 1 s, but with the frame time
  // taken four times: 4/60 s instead of 1/60 s.
  const float expected = engine::SmoothDamp(0, 1, velocity, 1.0f, 4 * kFrame);
  EXPECT_FLOAT_EQ(anim.GetFloat("vSpeed"), expected);

  // 300 frames are 5 s, or 20 s of smoothing at the fourfold rate, so the value has settled. The
  // bound after it makes sure it does not overshoot 1.
  Tick(300);
  EXPECT_NEAR(anim.GetFloat("vSpeed"), 1, 1e-3);
  EXPECT_LE(anim.GetFloat("vSpeed"), 1);

  PaperBody().velocity = Vec3(0, -3, 0);
  Tick(300);
  EXPECT_FLOAT_EQ(pm->VerticalVelocity, -1);
  EXPECT_NEAR(anim.GetFloat("vSpeed"), -1, 1e-3);
  EXPECT_GE(anim.GetFloat("vSpeed"), -1);
}

TEST_F(PlaneMovementTest, StartGameTurnsPhysicsOnAndShowsTheHaloFor2_3Seconds) {
  BuildFlight();
  EXPECT_TRUE(PaperBody().isKinematic);
  EXPECT_FALSE(PaperBody().useGravity);
  EXPECT_FALSE(pm->CollectionRadius->ActiveSelf());

  gm->GameStart();
  const double t0 = Now();
  pm->StartGame();
  EXPECT_FALSE(PaperBody().isKinematic);
  EXPECT_TRUE(PaperBody().useGravity);
  EXPECT_TRUE(pm->CollectionRadius->ActiveSelf());
  EXPECT_TRUE(PaperRenderer().Enabled());
  EXPECT_TRUE(HaloShown());
  EXPECT_TRUE(Halo().GetBool("Flash"));

  // The search limit of 5 s lies well past the expected 2.3 s, so a halo that stays too long shows
  // up as a wrong time.
  const double off = WhenFirst([this] { return !HaloShown(); }, 5);
  ExpectAtFrame(off - t0, 2.3, "halo off");
  EXPECT_FALSE(Halo().GetBool("Flash"));
}

TEST_F(PlaneMovementTest, StopGameFreezesTheStopsTheHaloAndReturnsToHover) {
  BuildFlight();
  StartRun();
  // The flag alone does not hold StopGame back: with the plane object still active, the call goes
  // through and clears it. The next test switches the object off as well, and then nothing
  // changes.
  gm->Dead = true;
  audio.Take();
  const double t0 = Now();
  pm->StopGame();
  EXPECT_FALSE(gm->Dead);
  EXPECT_TRUE(gm->EarlyRestart);
  EXPECT_TRUE(PaperBody().isKinematic);
  EXPECT_FALSE(PaperBody().useGravity);
  EXPECT_FALSE(pm->CollectionRadius->ActiveSelf());
  EXPECT_FALSE(HaloShown());
  EXPECT_TRUE(Halo().GetBool("Flash"));
  EXPECT_FALSE(pm->Trail->ActiveSelf());
  EXPECT_FALSE(world.RoutineRunning(pm->StartInvincibilty));
  EXPECT_TRUE(pm->SetFloat);

  // Hover comes back half a second after the stop, with halo, trail and a vSpeed of 0.6 together.
  const double back = WhenFirst([this] { return HaloShown(); }, 2);
  ExpectAtFrame(back - t0, 0.5, "hover");
  EXPECT_TRUE(pm->Trail->ActiveSelf());
  EXPECT_FLOAT_EQ(pm->anim->GetFloat("vSpeed"), 0.6f);
  // The start halo that was stopped does not come back to switch the hover halo off.
  RunUntil(t0, 3);
  EXPECT_TRUE(HaloShown());
  EXPECT_TRUE(Halo().GetBool("Flash"));
}

TEST_F(PlaneMovementTest, StopGameWhileThePlaneIsDeadDoesNothing) {
  BuildFlight();
  StartRun();
  KillPaperPlane();
  // Put to false so that a StopGame that wrongly went ahead would be seen setting it.
  gm->EarlyRestart = false;
  pm->StopGame();
  EXPECT_TRUE(gm->Dead);
  EXPECT_FALSE(gm->EarlyRestart);
  EXPECT_FALSE(pm->SetFloat);
}

// The choice is stored after the scene was built, so Retry has to read the store when it is
// called. With another plane chosen, the paper plane must not respawn; 3.5 s is past the last
// respawn step, and the tower still runs at 10.
TEST_F(PlaneMovementTest, RetryWithTheSecondPlaneChosenOnlyClearsFly) {
  BuildFlight();
  StartRun();
  store.SetInt(SaveKeys::kLastPlaneSelected, 5);
  pm->Fly = true;
  const double t0 = Now();
  pm->Retry();
  EXPECT_FALSE(pm->Fly);
  EXPECT_FALSE(pm->Respawnso);
  EXPECT_TRUE(PaperRenderer().Enabled());
  EXPECT_TRUE(pm->CollectionRadius->ActiveSelf());
  RunUntil(t0, 3.5);
  EXPECT_FLOAT_EQ(gm->CylinderSpeed, 10);
  EXPECT_EQ(world.Find("RespawnParticleSystem(Clone)"), nullptr);
}

TEST_F(PlaneMovementTest, RetryWithoutAStoredChoiceRespawnsThePaperPlane) {
  BuildFlight();
  ASSERT_FALSE(store.HasKey(SaveKeys::kLastPlaneSelected));
  StartRun();
  KillPaperPlane();
  pm->Retry();
  EXPECT_TRUE(scene.player->ActiveSelf());
  EXPECT_FALSE(PaperRenderer().Enabled());
  EXPECT_FALSE(pm->CollectionRadius->ActiveSelf());
  EXPECT_TRUE(pm->Respawnso);
  // The two extra frames keep rounding in the division from stopping short of the step at 3 s.
  Tick(int(3.0 / kFrame) + 2);
  EXPECT_TRUE(PaperRenderer().Enabled());
  EXPECT_FALSE(PaperBody().isKinematic);
}

// At 0 s the run's values are reset and the plane is hidden, at 1 s the tower stops and the
// respawn model appears, and at 3 s the plane itself is back. Checks one frame before the later
// steps show that they do not come early.
TEST_F(PlaneMovementTest, RespawnRunsItsStepsAtZeroOneAndThreeSeconds) {
  BuildFlight();
  StartRun();
  gm->Score = 7;
  gm->ScoreMultiplier = 3;
  gm->ScoreTierCounter = 4;
  gm->InGameText->SetText("Great");
  gm->ColorIndex = 2;
  KillPaperPlane();
  // Starts the tower's slow stop, as after a death. At 1 s the respawn must end this routine and
  // set the speed to 0 itself.
  gm->CylinderStopLerp();
  Tick();
  // Drops the sounds made so far, so that the list taken at 1 s holds the respawn sound alone.
  audio.Take();
  int magnetStops = 0;
  static int* counter = nullptr;
  // The lambda captures nothing, so it reaches the local count through this static pointer, which
  // has to be set before the seam is used.
  counter = &magnetStops;
  Seams::stopMagnet = [] { ++*counter; };

  const double t0 = Now();
  pm->Retry();
  // 0 s
  EXPECT_EQ(magnetStops, 1);
  EXPECT_EQ(gm->Score, 0);
  EXPECT_EQ(gm->ScoreText->GetText(), "0");
  EXPECT_EQ(gm->ScoreMultiplier, 1);
  EXPECT_EQ(gm->ScoreTierCounter, 0);
  EXPECT_EQ(gm->InGameText->GetText(), "");
  EXPECT_FALSE(pm->Trail->ActiveSelf());
  EXPECT_FALSE(PaperRenderer().Enabled());
  EXPECT_TRUE(PaperBody().isKinematic);

  RunUntil(t0, 1.0 - kFrame);
  EXPECT_GT(gm->CylinderSpeed, 0);
  EXPECT_EQ(world.Find("RespawnParticleSystem(Clone)"), nullptr);
  gm->EarlyRestart = true;  // as the run flow's own respawn has it at this point

  // 1 s
  RunUntil(t0, 1.0);
  EXPECT_EQ(gm->CylinderSpeed, 0);
  EXPECT_FALSE(world.RoutineRunning(gm->StopCylinder));
  EXPECT_FALSE(gm->EarlyRestart);
  engine::GameObject* burst = world.Find("RespawnParticleSystem(Clone)");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->Parent(), scene.player);
  engine::GameObject* model = world.Find("PlayerRespawn(Clone)");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Parent(), scene.player);
  // The model starts 2 units above the plane and settles into it before 3.1 s, painted in the
  // run's current colour, index 2 here.
  EXPECT_NEAR(model->Position().y - PaperY(), 2, 0.05f);
  const engine::Material* paint = model->GetComponent<engine::Renderer>()->EffectiveMaterial();
  ASSERT_NE(paint, nullptr);
  EXPECT_TRUE(
      engine::ColorsEqual(paint->GetColor("_BaseColor"), gm->Colors[2]->GetColor("_BaseColor")));
  const auto played = audio.Take();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip, "Respawn");
  EXPECT_TRUE(played[0].oneShot);
  EXPECT_EQ(played[0].source, "SFXSource");

  // 3 s
  RunUntil(t0, 3.0 - kFrame);
  EXPECT_FALSE(PaperRenderer().Enabled());
  EXPECT_TRUE(PaperBody().isKinematic);
  RunUntil(t0, 3.0);
  EXPECT_TRUE(PaperRenderer().Enabled());
  EXPECT_TRUE(pm->Trail->ActiveSelf());
  EXPECT_TRUE(pm->CollectionRadius->ActiveSelf());
  EXPECT_TRUE(PaperBody().useGravity);
  EXPECT_FALSE(PaperBody().isKinematic);
  EXPECT_TRUE(HaloShown());
  // The respawn model has settled into the plane and gone.
  RunUntil(t0, 3.1);
  EXPECT_EQ(world.Find("PlayerRespawn(Clone)"), nullptr);
}

// The start halo must be over first, or it could be mistaken for this one. The new halo starts
// when the plane reappears at 3.0 s and lasts the usual 2.3 s, hence 5.3 s. The continue flag is
// used up on the way, so it cannot grant a second halo.
TEST_F(PlaneMovementTest, AContinueWithInvincibilityShowsTheHaloWhenThePlaneReappears) {
  BuildFlight();
  StartRun();
  RunUntil(Now(), 3);  // the start halo is over
  ASSERT_FALSE(HaloShown());
  KillPaperPlane();
  gm->ContinueInvincibilty = true;
  const double t0 = Now();
  pm->Retry();
  const double on = WhenFirst([this] { return HaloShown(); }, 5);
  ExpectAtFrame(on - t0, 3.0, "halo on");
  EXPECT_TRUE(Halo().GetBool("Flash"));
  EXPECT_FALSE(gm->ContinueInvincibilty);
  const double off = WhenFirst([this] { return !HaloShown(); }, 5);
  ExpectAtFrame(off - t0, 5.3, "halo off");
}

// A retry is the start of a run: it comes back where runs start, not where
// the plane died (below the view, after sinking out of it), and with the
// start halo, so what it reappears in is cleared rather than fatal.
TEST_F(PlaneMovementTest, ARetryComesBackAtTheStartHeightWithTheHalo) {
  BuildFlight();
  StartRun();
  RunUntil(Now(), 3);
  scene.player->SetLocalPosition(engine::Vec3(0, -25, 0));  // sunk out of the view
  KillPaperPlane();
  const double t0 = Now();
  pm->Retry();
  // The height is put right inside the call, three seconds before the plane can be seen. The later
  // check allows 0.5 because physics is on again by then.
  EXPECT_EQ(scene.player->LocalPosition(), engine::Vec3(0));
  const double on = WhenFirst([this] { return HaloShown(); }, 5);
  ExpectAtFrame(on - t0, 3.0, "halo on");
  EXPECT_TRUE(PaperRenderer().Enabled());
  EXPECT_NEAR(scene.player->LocalPosition().y, 0, 0.5f);
  const double off = WhenFirst([this] { return !HaloShown(); }, 5);
  ExpectAtFrame(off - t0, 5.3, "halo off");
}

// StopOnDeath freezes the body either way, but turns the renderer on only if the respawn handle is
// set. The handle is never cleared when the respawn ends, so a finished one counts too.
TEST_F(PlaneMovementTest, StopOnDeathShowsTheBodyOnceARespawnWasEverStarted) {
  BuildFlight();
  StartRun();
  PaperRenderer().SetEnabled(false);
  pm->StopOnDeath();
  EXPECT_FALSE(PaperRenderer().Enabled());
  EXPECT_TRUE(PaperBody().isKinematic);

  pm->Retry();
  RunUntil(Now(), 3.5);
  // The respawn has ended, but its handle still holds it.
  ASSERT_FALSE(world.RoutineRunning(pm->Respawnso));
  PaperRenderer().SetEnabled(false);
  pm->StopOnDeath();
  EXPECT_TRUE(PaperRenderer().Enabled());
}

// Without a stored key, Home falls back on LastPlane, which was read as 5 in the first frame. That
// is not the paper plane, so the score, the restart flag and the inactive object must stay
// untouched.
TEST_F(PlaneMovementTest, HomeWithoutAStoredChoiceUsesTheOneReadAtTheFirstFrame) {
  BuildFlight(5);
  ASSERT_EQ(pm->LastPlane, 5);
  store.DeleteKey(SaveKeys::kLastPlaneSelected);
  gm->Score = 9;
  gm->EarlyRestart = false;
  pm->Home();
  EXPECT_EQ(gm->Score, 9);
  EXPECT_FALSE(gm->EarlyRestart);
  EXPECT_FALSE(scene.player->ActiveSelf());
  EXPECT_FALSE(pm->SetFloat);
}

// Score, modes, height and text all start away from their reset values, so the checks show that
// Home itself put them back.
TEST_F(PlaneMovementTest, HomeResetsTheRunAndPutsThePlaneBackToHover) {
  BuildFlight();
  StartRun();
  engine::GameObject& wreck =
      world.Instantiate(scene.paperWreck, Vec3(0, 20, -8), engine::Identity());
  ASSERT_EQ(world.Find("QorRagdoll(Clone)"), &wreck);
  scene.player->SetLocalPosition(Vec3(0, 6, 0));
  gm->Score = 12;
  gm->ScoreMultiplier = 4;
  gm->ScoreTierCounter = 20;
  gm->InGameText->SetText("Amazing");
  gm->LightningMode = gm->Fever = gm->Boost = true;
  pm->Fly = true;
  KillPaperPlane();
  gm->CylinderStopLerp();
  Tick();
  int magnetStops = 0;
  static int* counter = nullptr;
  counter = &magnetStops;
  Seams::stopMagnet = [] { ++*counter; };

  const double t0 = Now();
  pm->Home();
  EXPECT_FALSE(wreck.ActiveSelf());
  EXPECT_FALSE(world.RoutineRunning(gm->StopCylinder));
  EXPECT_EQ(magnetStops, 1);
  EXPECT_TRUE(gm->EarlyRestart);
  EXPECT_FALSE(gm->Dead);
  EXPECT_FALSE(gm->LightningMode || gm->Fever || gm->Boost);
  EXPECT_EQ(gm->Score, 0);
  EXPECT_EQ(gm->ScoreMultiplier, 1);
  EXPECT_EQ(gm->ScoreTierCounter, 0);
  EXPECT_EQ(gm->InGameText->GetText(), "");
  EXPECT_TRUE(scene.player->ActiveSelf());
  EXPECT_EQ(scene.player->LocalPosition(), Vec3(0));
  // The object is active again at once, but its renderer stays off until hover begins half a
  // second later.
  EXPECT_FALSE(PaperRenderer().Enabled());
  EXPECT_FALSE(pm->Fly);
  EXPECT_TRUE(PaperBody().isKinematic);
  EXPECT_FALSE(PaperBody().useGravity);
  EXPECT_FALSE(HaloShown());
  EXPECT_FALSE(pm->Trail->ActiveSelf());
  EXPECT_FALSE(pm->CollectionRadius->ActiveSelf());
  EXPECT_TRUE(Halo().GetBool("Flash"));

  const double back = WhenFirst([this] { return PaperRenderer().Enabled(); }, 2);
  ExpectAtFrame(back - t0, 0.5, "hover");
  EXPECT_TRUE(HaloShown());
  EXPECT_TRUE(pm->Trail->ActiveSelf());
  EXPECT_FLOAT_EQ(pm->anim->GetFloat("vSpeed"), 0.6f);
}

// Runs the same check for each way a flight can end, as each reaches the next flight through
// different calls.
class PlaneMovementFreeze : public PlaneMovementTest,
                            public ::testing::WithParamInterface<FlightStop> {};

// A kinematic body keeps whatever velocity it had, and the next flight would
// start with the speed the plane died with.
TEST_P(PlaneMovementFreeze, AStopLeavesThePlaneAtRestSoItsNextFlightStartsFromRest) {
  BuildFlight();
  StartRun();
  PaperBody().velocity = Vec3(0, -7, 0);
  if (GetParam() == FlightStop::Leave) {
    pm->StopGame();
  } else {
    KillPaperPlane();
  }
  EXPECT_EQ(PaperBody().velocity, Vec3(0));
  if (GetParam() == FlightStop::Death) {
    pm->Retry();
    // The respawn frees the body at 3 s, so a limit of 4 s is enough to reach the first frame of
    // the new flight.
    WhenFirst([&] { return !PaperBody().isKinematic; }, 4.0);
  } else {
    if (GetParam() == FlightStop::HomeAfterDeath) pm->Home();
    // 60 frames are 1 s, past the half second that the return to hover takes.
    Tick(60);  // back to hover
    pm->StartGame();
  }
  // Makes sure that the speed read next belongs to a flying plane and not to one still frozen.
  ASSERT_FALSE(PaperBody().isKinematic);
  EXPECT_EQ(PaperBody().velocity, Vec3(0));
}

INSTANTIATE_TEST_SUITE_P(Stops, PlaneMovementFreeze,
                         ::testing::Values(FlightStop::Death, FlightStop::Leave,
                                           FlightStop::HomeAfterDeath));

// The second call starts the wait again instead of adding to it or being ignored: gravity returns
// at 5 s, which is 3 s after the call at 2 s.
TEST_F(PlaneMovementTest, GravityControlAgainAtTwoSecondsBringsGravityBackAtFive) {
  BuildFlight();
  StartRun();
  const double t0 = Now();
  PlaneMovement::GravityControl();
  EXPECT_FALSE(PaperBody().useGravity);
  RunUntil(t0, 2);
  PlaneMovement::GravityControl();
  const double back = WhenFirst([this] { return PaperBody().useGravity; }, 6);
  ExpectAtFrame(back - t0, 5.0, "gravity back");
}

// The operation belongs to the class, so it can be called when plane 5 is chosen and the paper
// plane is not live. It must then log no error and start nothing.
TEST_F(PlaneMovementTest, TheClassWideGravityOperationIsQuietWithoutALivePlane) {
  BuildFlight(5);
  ASSERT_FALSE(scene.player->IsLive());
  engine::Log::Clear();
  PlaneMovement::GravityControl();
  EXPECT_FALSE(engine::Log::HasErrors());
  EXPECT_FALSE(PlaneMovement::Gravity);
}

TEST_F(PlaneMovementTest, TheConsoleSeesTheBodyAndThePlanesPosition) {
  BuildFlight();
  StartRun();
  Tick(30);
  engine::FieldTable table;
  pm->Reflect(table);
  for (const char* name : {"RespawnParticleSystem", "CollectionRadius", "playerSpeed", "Fly",
                           "LastPlane", "instance", "Gravity", "Respawnso", "SetFloat", "GMI"})
    EXPECT_NE(table.FindField(name), nullptr) << name;
  const Vec3 p = scene.player->Position();
  EXPECT_EQ(table.FindField("position")->get(), engine::ToJson(p));
  EXPECT_EQ(table.FindField("velocity")->get(), engine::ToJson(PaperBody().velocity));
  EXPECT_EQ(table.FindField("useGravity")->get(), engine::Json(true));
  EXPECT_EQ(table.FindField("isKinematic")->get(), engine::Json(false));
  EXPECT_EQ(table.FindField("instance")->get(), engine::Json("Player"));
  for (const char* op : {"Flap", "NoFlap", "StartGame", "StopGame", "StopOnDeath", "Home", "Retry",
                         "GravityControl"})
    EXPECT_NE(table.FindOp(op), nullptr) << op;
  // An empty reply means the operation succeeded; Fly being true shows that it reached this plane.
  EXPECT_EQ(table.FindOp("Flap")->call({}), "");
  EXPECT_TRUE(pm->Fly);
}

}  // namespace
}  // namespace game
