/*
 * Flies the second plane through starts, deaths, retries, continues, stops and returns home, and
 * checks its body, renderers, halo and routines together with the run flags in the game manager.
 * BuildFlight(5) makes it the chosen plane, and one more Tick lets it start before StartRun begins
 * the run. Timed tests note Now() just before an action, step frames until a condition first
 * holds, and compare the elapsed time with the expected mark. Some tests call both planes and
 * check that the one not chosen leaves the run alone.
 */
#include <gtest/gtest.h>

#include "FlightFixture.h"
#include "engine/Reflect.h"
#include "game/player/WrightMovement.h"

namespace game {
namespace {

using engine::Vec3;

class WrightMovementTest : public FlightFixture {
 protected:
  // Not the opposite of AnyRendererEnabled: with only some parts showing, this is false and the
  // other true. Tests expect this for a shown plane and the negated other for a hidden one, so a
  // half-hidden plane fails both ways.
  bool AllRenderersEnabled() {
    bool all = wm->PlaneRenderer->Enabled();
    for (engine::Renderer* r : wm->WrightRenderers) all = all && r->Enabled();
    return all;
  }
  bool AnyRendererEnabled() {
    bool any = wm->PlaneRenderer->Enabled();
    for (engine::Renderer* r : wm->WrightRenderers) any = any || r->Enabled();
    return any;
  }
  // Ticks until the predicate first holds (at most `limit` seconds) and returns when.
  template <class F>
  double WhenFirst(F pred, double limit) {
    // The predicate is tried before the first tick, so a condition that already holds returns the
    // current time. Running out of time also just returns the time, and the caller's own check has
    // to notice.
    const double from = Now();
    while (!pred() && Now() - from < limit) Tick();
    return Now();
  }
};

TEST_F(WrightMovementTest, WithTheSecondPlaneChosenItFliesAndThePaperPlaneIgnoresHomeAndRetry) {
  BuildFlight(5);
  Tick();  // the second plane, switched on at the first frame, starts at the next
  ASSERT_TRUE(scene.wright->IsLive());
  ASSERT_FALSE(scene.player->IsLive());
  EXPECT_EQ(WrightMovement::instance, wm);
  EXPECT_EQ(wm->LastPlane, 5);

  StartRun();
  EXPECT_FALSE(WrightBody().isKinematic);
  EXPECT_TRUE(WrightBody().useGravity);
  EXPECT_TRUE(wm->InvincibiltyHalo->ActiveSelf());
  EXPECT_TRUE(wm->InvinzHalo->GetBool("Flash"));

  wm->Flap();
  const float y0 = scene.wright->Position().y;
  Tick(60);
  EXPECT_GT(scene.wright->Position().y, y0 + 2);
  wm->NoFlap();
  Tick(90);
  EXPECT_LT(WrightBody().velocity.y, -3);

  // A marker value: if the paper plane acted on Home or Retry while not chosen, the score could
  // not be relied on to stay 5.
  gm->Score = 5;
  pm->Home();
  pm->Retry();
  EXPECT_EQ(gm->Score, 5);
  EXPECT_FALSE(scene.player->ActiveSelf());
  EXPECT_FALSE(pm->Respawnso);

  scene.wright->SetLocalPosition(engine::Vec3(0, -25, 0));  // sunk out of the view
  KillWright();
  wm->Retry();
  // A retry hides the plane through its renderers and keeps the object active.
  EXPECT_TRUE(scene.wright->ActiveSelf());
  EXPECT_FALSE(AnyRendererEnabled());
  // Back where runs start, not below the view where it died.
  EXPECT_EQ(scene.wright->LocalPosition(), engine::Vec3(0));
  // The respawn takes three seconds; two spare frames allow for rounding in the frame count.
  Tick(int(3.0 / kFrame) + 2);
  EXPECT_TRUE(AllRenderersEnabled());
  EXPECT_FALSE(WrightBody().isKinematic);
  // With the start halo, a retry's as a continue's.
  EXPECT_TRUE(wm->InvincibiltyHalo->ActiveSelf());
}

TEST_F(WrightMovementTest, TheSecondPlaneActsOnlyWhenItIsTheChoice) {
  BuildFlight();
  gm->Score = 5;
  // Lowered first, so that a Home or Retry wrongly acted on would show by raising it.
  gm->EarlyRestart = false;
  wm->Home();
  wm->Retry();
  EXPECT_FALSE(scene.wright->ActiveSelf());
  EXPECT_FALSE(gm->EarlyRestart);
  EXPECT_FALSE(wm->Respawnso);
}

// The run flow's continue and the plane's retry, as the continue reward calls them.
void Continue(GameManager* gm, PlaneMovement* pm, WrightMovement* wm) {
  // Both planes are told to retry, whichever is flying, because each ignores the call when it is
  // not the choice.
  pm->Retry();
  wm->Retry();
  gm->ContinueGameRestart();
}

TEST_F(WrightMovementTest, AContinueKeepsTheSecondPlanesScore) {
  BuildFlight(5);
  Tick();
  StartRun();
  gm->Score = 23;
  KillWright();
  Continue(gm, pm, wm);
  // Half a second beyond the three-second respawn, so the new run has started when the score is
  // read.
  RunUntil(Now(), 3.5);
  EXPECT_EQ(gm->Score, 23);
  EXPECT_TRUE(gm->StartGame);
  EXPECT_TRUE(AllRenderersEnabled());
}

// The same calls as for the second plane, but here the 23 points are lost.
TEST_F(WrightMovementTest, AContinueRestartsThePaperPlanesScoreAtZero) {
  BuildFlight();
  StartRun();
  gm->Score = 23;
  KillPaperPlane();
  Continue(gm, pm, wm);
  RunUntil(Now(), 3.5);
  EXPECT_EQ(gm->Score, 0);
  EXPECT_TRUE(gm->StartGame);
}

TEST_F(WrightMovementTest, StopGameLeavesTheStartHaloRunningAndRaisesEarlyRestartAtOnce) {
  BuildFlight(5);
  Tick();
  // Two clocks are needed: the halo's end is measured from the start of the run, the return to
  // hover from the stop.
  const double started = Now();
  StartRun();
  Tick(6);
  gm->EarlyRestart = false;
  const double stopped = Now();
  wm->StopGame();
  EXPECT_TRUE(gm->EarlyRestart);
  EXPECT_TRUE(WrightBody().isKinematic);
  EXPECT_FALSE(wm->InvincibiltyHalo->ActiveSelf());
  // StopGame hides the halo but leaves its routine alive, which is why the halo can show again at
  // hover and still be hidden 2.3 s after the start.
  EXPECT_TRUE(world.RoutineRunning(wm->StartInvincibilty));

  // Back to hover at 0.5 s; then the start halo, still running, ends and hides the halo.
  const double hover = WhenFirst([this] { return wm->InvincibiltyHalo->ActiveSelf(); }, 2);
  ExpectAtFrame(hover - stopped, 0.5, "hover");
  // The hover pose, already damped once: this plane feeds "vSpeed" after the routines.
  EXPECT_LT(wm->anim->GetFloat("vSpeed"), 0.6f);
  EXPECT_GT(wm->anim->GetFloat("vSpeed"), 0.55f);
  EXPECT_TRUE(AllRenderersEnabled());
  const double off = WhenFirst([this] { return !wm->InvincibiltyHalo->ActiveSelf(); }, 3);
  ExpectAtFrame(off - started, 2.3, "start halo ends");
}

TEST_F(WrightMovementTest, HomeTouchesOnlyTwoRunFlagsAndHidesEveryPart) {
  BuildFlight(5);
  Tick();
  StartRun();
  gm->Score = 8;
  gm->Fever = gm->LightningMode = true;
  engine::GameObject& wreck =
      world.Instantiate(scene.paperWreck, Vec3(0, 20, -8), engine::Identity());
  KillWright();
  // Gives Home a running routine to cancel; without it the check on StopCylinder below would prove
  // nothing.
  gm->CylinderStopLerp();
  Tick();
  wm->Home();
  EXPECT_TRUE(gm->EarlyRestart);
  EXPECT_FALSE(gm->Dead);
  EXPECT_EQ(gm->Score, 8);
  EXPECT_TRUE(gm->Fever && gm->LightningMode);
  EXPECT_TRUE(wreck.ActiveSelf());
  EXPECT_FALSE(world.RoutineRunning(gm->StopCylinder));
  EXPECT_TRUE(scene.wright->ActiveSelf());
  EXPECT_EQ(scene.wright->LocalPosition(), Vec3(0));
  EXPECT_FALSE(AnyRendererEnabled());
  EXPECT_TRUE(WrightBody().isKinematic);
  // Long enough for the return to hover, which brings the renderers back.
  RunUntil(Now(), 0.6);
  EXPECT_TRUE(AllRenderersEnabled());
}

TEST_F(WrightMovementTest, TwoQuickRetriesRunSideBySideEachShowingThePlaneAtItsOwnMark) {
  BuildFlight(5);
  Tick();
  StartRun();
  KillWright();
  const double t0 = Now();
  wm->Retry();
  RunUntil(t0, 1.0);
  // Pressed one second into the first respawn without cancelling it: the first shows the plane at
  // 3 s from t0, the second at 1 + 3 = 4 s.
  wm->Retry();
  const double first = WhenFirst([this] { return AllRenderersEnabled(); }, 5);
  ExpectAtFrame(first - t0, 3.0, "first respawn");
  // Hidden again by hand: the second respawn must show it at its own mark.
  wm->PlaneRenderer->SetEnabled(false);
  for (engine::Renderer* r : wm->WrightRenderers) r->SetEnabled(false);
  const double second = WhenFirst([this] { return AllRenderersEnabled(); }, 5);
  ExpectAtFrame(second - t0, 4.0, "second respawn");
}

TEST_F(WrightMovementTest, RespawnShowsTheBurstButNoModel) {
  BuildFlight(5);
  Tick();
  StartRun();
  KillWright();
  const double t0 = Now();
  wm->Retry();
  // Looks in the middle of the three-second respawn, while the burst is still in the world.
  RunUntil(t0, 1.0);
  engine::GameObject* burst = world.Find("WrightRespawnParticleSystem(Clone)");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->Parent(), scene.wright);
  EXPECT_EQ(world.Find("PlayerRespawn(Clone)"), nullptr);
  EXPECT_EQ(gm->CylinderSpeed, 0);
}

// Runs the test below once for each way a flight can stop.
class WrightMovementFreeze : public WrightMovementTest,
                             public ::testing::WithParamInterface<FlightStop> {};

// A kinematic body keeps whatever velocity it had, and the next flight would
// start with the speed the plane died with.
TEST_P(WrightMovementFreeze, AStopLeavesThePlaneAtRestSoItsNextFlightStartsFromRest) {
  BuildFlight(5);
  Tick();
  StartRun();
  // Set by hand just before the stop, so there is surely a speed to clear.
  WrightBody().velocity = Vec3(0, -7, 0);
  if (GetParam() == FlightStop::Leave) {
    wm->StopGame();
  } else {
    KillWright();
  }
  EXPECT_EQ(WrightBody().velocity, Vec3(0));
  // After a death the respawn itself starts the next flight; the other two cases return to hover
  // first and need StartGame.
  if (GetParam() == FlightStop::Death) {
    wm->Retry();
    // Four seconds leave room for the three-second respawn. If the body is never released, the
    // ASSERT below fails.
    WhenFirst([&] { return !WrightBody().isKinematic; }, 4.0);
  } else {
    if (GetParam() == FlightStop::HomeAfterDeath) wm->Home();
    Tick(60);  // back to hover
    wm->StartGame();
  }
  ASSERT_FALSE(WrightBody().isKinematic);
  EXPECT_EQ(WrightBody().velocity, Vec3(0));
}

INSTANTIATE_TEST_SUITE_P(Stops, WrightMovementFreeze,
                         ::testing::Values(FlightStop::Death, FlightStop::Leave,
                                           FlightStop::HomeAfterDeath));

TEST_F(WrightMovementTest, ABoostTakenWithTheSecondPlaneSuspendsItsGravityForThreeSeconds) {
  BuildFlight(5);
  Tick();
  StartRun();
  const double t0 = Now();
  // Called on the class without an object, yet it must act on the plane in the scene: gravity goes
  // at once and returns after three seconds.
  WrightMovement::WrightGravityControl();
  EXPECT_FALSE(WrightBody().useGravity);
  const double back = WhenFirst([this] { return WrightBody().useGravity; }, 5);
  ExpectAtFrame(back - t0, 3.0, "gravity back");
}

TEST_F(WrightMovementTest, TheClimbAnimationIsFedAfterEveryOtherFrameUpdate) {
  BuildFlight(5);
  Tick();
  StartRun();
  // A kinematic body is not pulled by gravity, so the climb speed of 4 set next is still there
  // when the frame reads it, and VerticalVelocity comes out as exactly 1.
  WrightBody().isKinematic = true;
  WrightBody().velocity = Vec3(0, 4, 0);
  Tick();
  EXPECT_FLOAT_EQ(wm->VerticalVelocity, 1);
  EXPECT_GT(wm->anim->GetFloat("vSpeed"), 0);
}

TEST_F(WrightMovementTest, TheConsoleSeesTheBodyAndThePlanesPosition) {
  BuildFlight(5);
  Tick();
  StartRun();
  engine::FieldTable table;
  wm->Reflect(table);
  // Values are compared as JSON, the form in which the table hands them out.
  EXPECT_EQ(table.FindField("position")->get(), engine::ToJson(scene.wright->Position()));
  EXPECT_EQ(table.FindField("isKinematic")->get(), engine::Json(false));
  EXPECT_EQ(table.FindField("useGravity")->get(), engine::Json(true));
  EXPECT_EQ(table.FindField("velocity")->get(), engine::ToJson(WrightBody().velocity));
  EXPECT_EQ(table.FindField("WrightRenderers")->get().size(), wm->WrightRenderers.size());
  EXPECT_EQ(table.FindField("SetFloat"), nullptr);
  EXPECT_NE(table.FindOp("WrightGravityControl"), nullptr);
  // Fly is declared before VerticalVelocity in this twin.
  size_t fly = 0, vv = 0;
  // Finds both positions in the table. Were VerticalVelocity absent, vv would stay 0 and the
  // comparison would fail.
  for (size_t i = 0; i < table.fields.size(); ++i) {
    if (table.fields[i].first == "Fly") fly = i;
    if (table.fields[i].first == "VerticalVelocity") vv = i;
  }
  EXPECT_LT(fly, vv);
}

}  // namespace
}  // namespace game
