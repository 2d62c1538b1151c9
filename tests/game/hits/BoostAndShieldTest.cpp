/*
 * Checks what a gate's boost and the streak's fever do to a run, by handing contacts straight to
 * the plane's control and stepping frames. Both rushes write the same values into the shared run
 * state, tower speed 25 and orbit speed 200, and hand back 10 and 75. A boost lasts 3 s and a
 * fever 6 s, so several tests look at one cutting into the other. Each test builds the game first,
 * and all but the pool's start a run before any contact, because the run's flags decide what a
 * contact does.
 */
#include <climits>

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "PowerUpFixture.h"
#include "game/hits/BoostAndShield.h"
#include "game/hits/BoostInitiator.h"
#include "game/hits/BoostRadiusRelay.h"
#include "game/hits/WrightBoostAndShield.h"
#include "game/tower/ObstacleExplosions.h"

namespace game {
namespace {

using engine::Color;

// Boost and fever look alike in speeds, sphere and glow, so the two Expect helpers leave the Boost
// and Fever flags for each test to check.
class BoostAndShieldTest : public PowerUpFixture {
 protected:
  // Searches the whole record, so a sound played before the step under test counts too unless
  // audio.played is cleared first.
  bool Played(const std::string& source, const std::string& clip) {
    for (const auto& e : audio.played)
      if (e.source == source && e.clip == clip) return true;
    return false;
  }
  // The ASSERT returns from this helper alone: with no glow the failure is recorded, the null is
  // not followed, and the calling test carries on.
  void ExpectRush(const char* when) {
    EXPECT_FLOAT_EQ(gm->CylinderSpeed, 25) << when;
    EXPECT_FLOAT_EQ(gm->PlaneOrbitSpeed, 200) << when;
    EXPECT_TRUE(paper->BoostRadius->Enabled()) << when;
    ASSERT_NE(paper->RushGlow, nullptr);
    EXPECT_TRUE(paper->RushGlow->ActiveSelf()) << when;  // a player sees the rush
  }
  void ExpectNormal(const char* when) {
    EXPECT_FLOAT_EQ(gm->CylinderSpeed, 10) << when;
    EXPECT_FLOAT_EQ(gm->PlaneOrbitSpeed, 75) << when;
    EXPECT_FALSE(paper->BoostRadius->Enabled()) << when;
    ASSERT_NE(paper->RushGlow, nullptr);
    EXPECT_FALSE(paper->RushGlow->ActiveSelf()) << when;
  }
};

TEST_F(BoostAndShieldTest, AGateBoostsAtOnceAndHandsBackTheNormalSpeedsThreeSecondsLater) {
  BuildGame();
  StartRun();
  // Odd starting speeds tell fixed normals from saved ones: the end must give 10 and 75, not 4 and
  // 33 again.
  gm->CylinderSpeed = 4;  // whatever they were before
  gm->PlaneOrbitSpeed = 33;
  engine::SphereCollider& gate = Gate(PaletteColour(0));
  const double at = Now();
  paper->OnTriggerEnter(gate);
  EXPECT_TRUE(gm->Boost);
  ExpectRush("at the pick-up");
  EXPECT_FALSE(gate.Object().ActiveSelf());
  // Read before any frame runs, while the push of the pick-up is still waiting on the body.
  EXPECT_FLOAT_EQ(paper->PlaneRigid->PendingForce().y, 1500);
  EXPECT_FALSE(paper->PlaneRigid->useGravity);
  EXPECT_EQ(paper->PlayerAnimator->CurrentState(), "BreakCelebration");

  // Stops two frames short of the end, so that a boost ending early is caught here.
  RunFor(3.0 - 2 * kFrame);
  EXPECT_TRUE(gm->Boost);
  ExpectRush("just before 3 s");
  // Goes by the clock rather than a fixed count: with two frames left to 3 s it asks for three
  // frames, and once 3 s have passed, for one more.
  RunFor(Now() - at < 3.0 ? 3.0 - (Now() - at) + kFrame : kFrame);
  EXPECT_FALSE(gm->Boost);
  ExpectNormal("3 s later");
}

TEST_F(BoostAndShieldTest, AGatePlaysTheBoostAndTheCelebrationSounds) {
  BuildGame();
  StartRun();
  // Drops the sounds of the build and the start, so both clips must come from the gate.
  audio.played.clear();
  paper->OnTriggerEnter(Gate(PaletteColour(0)));
  EXPECT_TRUE(Played("BoostSource", "Boost"));
  EXPECT_TRUE(Played("SFXSource", "StageUp"));
}

// Each match overwrites the one before. With entry 2 a copy of entry 0, the first colour matches
// both and the index ends at 2; a colour with no match leaves the index where it was, at 1.
TEST_F(BoostAndShieldTest, ThePlaneTakesTheGatesColourTheLastMatchingEntryWinning) {
  BuildGame();
  StartRun();
  ASSERT_GE(gm->Colors.size(), 3u);
  const Color first = PaletteColour(0);
  const Color third = PaletteColour(2);
  struct Case {
    const char* what;
    Color gate;
    bool duplicateFirstAtTwo;  // entry 2 becomes a copy of entry 0
    int startIndex;
    int expectedIndex;
  };
  const Case cases[] = {
      {"a palette colour", third, false, 0, 2},
      {"a colour not in the palette", Color(0.123f, 0.456f, 0.789f, 1), false, 1, 1},
      {"two entries alike", first, true, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The gate of the case before raised this flag, and a gate touched during a boost is ignored.
    gm->Boost = false;
    gm->ColorIndex = c.startIndex;
    // The palette is shared by the cases, so the entry is put back at the end of each, after the
    // plane's colour has been compared with it.
    auto saved = gm->Colors[2];
    if (c.duplicateFirstAtTwo) gm->Colors[2] = gm->Colors[0];
    paper->OnTriggerEnter(Gate(c.gate));
    EXPECT_EQ(gm->ColorIndex, c.expectedIndex);
    EXPECT_TRUE(engine::ColorsEqual(PlaneColour(*player), PaletteColour(size_t(c.expectedIndex))));
    gm->Colors[2] = saved;
  }
}

// One flag is up in each case, which shows that each of the four is enough by itself to make the
// plane ignore the gate.
TEST_F(BoostAndShieldTest, AGateStaysArmedDuringABoostAFeverADeathAndTheDemo) {
  BuildGame();
  StartRun();
  struct Case {
    const char* what;
    bool boost, fever, dead, demo;
  };
  const Case cases[] = {{"boost", true, false, false, false},
                        {"fever", false, true, false, false},
                        {"death", false, false, true, false},
                        {"demo", false, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gm->Boost = c.boost;
    gm->Fever = c.fever;
    gm->Dead = c.dead;
    gm->Demo = c.demo;
    gm->CylinderSpeed = 10;
    engine::SphereCollider& gate = Gate(PaletteColour(1));
    paper->OnTriggerEnter(gate);
    EXPECT_TRUE(gate.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(gm->CylinderSpeed, 10);
    // Asks for the routine, not the flag, since the first case raises Boost by hand.
    EXPECT_FALSE(paper->BoostRunning());
  }
}

// Counted from the gate, the fever comes at 1 s, the boost would have ended at 3 s and the fever
// ends at 7 s. The boost's routine must not slow the tower at 3 s, while the fever still runs.
TEST_F(BoostAndShieldTest, AFeverOneSecondIntoABoostLowersItAndHoldsTheTowerUntilTheFeverEnds) {
  BuildGame();
  StartRun();
  paper->OnTriggerEnter(Gate(PaletteColour(0)));
  RunFor(1.0);
  gm->Fever = true;  // as the streak raises it
  BoostAndShield::FeverMode();
  const double feverAt = Now();
  EXPECT_FALSE(gm->Boost);
  ExpectRush("at the fever");
  // This reaches 3.5 s after the gate, half a second past the boost's end.
  RunFor(2.5);  // past the boost's own end
  ExpectRush("where the boost would have ended");
  EXPECT_TRUE(gm->Fever);
  // Runs what is left of the 6 s, less a frame; the two frames after it cross the end.
  RunFor(6.0 - (Now() - feverAt) - kFrame);
  ExpectRush("just before the fever's end");
  RunFor(2 * kFrame);
  ExpectNormal("after the fever");
  EXPECT_FALSE(gm->Fever);
}

// The streak goes on being counted in the fever, so its end has to clear both the multiplier and
// the tier counter, or the next streak would start part of the way up.
TEST_F(BoostAndShieldTest, TheFeversEndStartsTheStreakAgainWhateverWasBrokenDuringIt) {
  BuildGame();
  StartRun();
  for (int i = 0; i < 36; ++i) gm->Streak();  // the 36th starts the fever
  ASSERT_TRUE(gm->Fever);
  ASSERT_TRUE(paper->FeverRunning());
  // A fever pushes the plane up with 1300, less than the 1500 of a gate.
  EXPECT_FLOAT_EQ(paper->PlaneRigid->PendingForce().y, 1300);
  RunFor(2.0);
  for (int i = 0; i < 5; ++i) gm->Streak();
  EXPECT_EQ(gm->ScoreMultiplier, 10);
  // With the 2 s above this makes 6.1 s, just past the fever's 6.
  RunFor(4.1);
  EXPECT_FALSE(gm->Fever);
  EXPECT_EQ(gm->ScoreMultiplier, 1);
  EXPECT_EQ(gm->ScoreTierCounter, 0);
  EXPECT_FALSE(gm->Boost);  // a fever never raises it
}

// Streak() names no plane, so the fever has to find the one that flies; the paper plane's control
// must stay idle.
TEST_F(BoostAndShieldTest, TheStreaksFeverGoesToTheSecondPlaneWhenItFlies) {
  BuildGame(5);
  StartRun();
  auto* wb = wright->GetComponent<WrightBoostAndShield>();
  ASSERT_NE(wb, nullptr);
  for (int i = 0; i < 36; ++i) gm->Streak();
  EXPECT_TRUE(wb->FeverRunning());
  EXPECT_FALSE(paper->FeverRunning());
  EXPECT_FALSE(wright->GetComponent<engine::Rigidbody>()->useGravity);
  EXPECT_FLOAT_EQ(gm->PlaneOrbitSpeed, 200);
}

TEST_F(BoostAndShieldTest, SpeedLimitersPushOnlyDuringABoostOrAFever) {
  BuildGame();
  StartRun();
  engine::SphereCollider& zone = Volume("Zone", "SpeedLimiter");
  struct Case {
    const char* what;
    bool boost, fever;
    float enter, stay;
  };
  const Case cases[] = {{"neither", false, false, 0, 0},
                        {"boost", true, false, -50, -70},
                        {"fever", false, true, -50, -70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flags are set without their routines, so no rush adds a push of its own to the force
    // measured.
    gm->Boost = c.boost;
    gm->Fever = c.fever;
    paper->PlaneRigid->ClearForces();
    paper->OnTriggerEnter(zone);
    EXPECT_FLOAT_EQ(paper->PlaneRigid->PendingForce().y, c.enter);
    // Forces add up until cleared: without this the stay would read -120, the -50 of the entry
    // included.
    paper->PlaneRigid->ClearForces();
    paper->OnTriggerStay(zone);
    EXPECT_FLOAT_EQ(paper->PlaneRigid->PendingForce().y, c.stay);
  }
}

// Adds no zone of its own: the built scene has to hold the plane in view against the fever's push
// and a touch that is not released.
TEST_F(BoostAndShieldTest, ARushFromTheTopOfTheViewStaysInViewUnderTheSpeedLimiter) {
  BuildGame();
  StartRun();
  const engine::Camera* camera = world.mainCamera;
  ASSERT_NE(camera, nullptr);
  const engine::Renderer& body = *flight::PlaneLook(*player);
  // High up already, then a fever: its push and the held touch both climb.
  player->SetLocalPosition(engine::Vec3(0, 3, 0));
  gm->Fever = true;
  BoostAndShield::FeverMode();
  pm->Flap();
  // 360 frames, the whole 6 s of the fever. The first frame out of view ends the test and gives
  // its number.
  for (int f = 0; f < 6 * 60; ++f) {
    Tick();
    ASSERT_TRUE(camera->SeesBounds(body.WorldBounds())) << "frame " << f;
  }
}

TEST_F(BoostAndShieldTest, AnObstacleTouchedWhileBoostingBreaksWithoutAPulseWhenHapticsAreOff) {
  BuildGame();
  StartRun();
  paper->OnTriggerEnter(Gate(PaletteColour(0)));
  struct Case {
    bool vibrate;
    size_t pulses;
  };
  // No frame runs inside the loop, so the boost from the single gate above covers both passes.
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(c.vibrate ? "haptics on" : "haptics off");
    gm->Vibrate = c.vibrate;
    // Both records are emptied for each pass, or the first pass's pulse and sound would count in
    // the second.
    haptics.pulses.clear();
    audio.played.clear();
    engine::SphereCollider& obstacle = Volume("Obstacle", "Obstacle");
    paper->OnTriggerEnter(obstacle);
    EXPECT_FALSE(obstacle.Object().ActiveSelf());
    EXPECT_TRUE(Played("BoostSource", "ObstacleBreak"));
    EXPECT_EQ(haptics.pulses.size(), c.pulses);
    if (c.pulses) {
      EXPECT_EQ(haptics.pulses[0], 5);
    }
  }
}

// The same contact is tried before and after a gate: the sphere's relay must leave the first
// obstacle standing and smash the second.
TEST_F(BoostAndShieldTest, TheBoostSphereRelaysTheObstaclesItTouchesOnlyWhileBoosting) {
  BuildGame();
  StartRun();
  auto* relay = paper->BoostRadius->Object().GetComponent<BoostRadiusRelay>();
  ASSERT_NE(relay, nullptr);
  engine::SphereCollider& early = Volume("Obstacle", "Obstacle");
  relay->OnTriggerEnter(early);
  EXPECT_TRUE(early.Object().ActiveSelf());

  paper->OnTriggerEnter(Gate(PaletteColour(0)));
  engine::SphereCollider& hit = Volume("Obstacle", "Obstacle");
  relay->OnTriggerEnter(hit);
  EXPECT_FALSE(hit.Object().ActiveSelf());
}

// The sphere smashes what it reaches; the obstacle must still score itself
// on it, whichever of the two hears the contact first, and only once.
TEST_F(BoostAndShieldTest, AnObstacleTheBoostSphereSmashesScoresItselfOnce) {
  // The last pass starts from a score set at the top of the int range (the
  // console can), which must stay there rather than wrap.
  for (int pass = 0; pass < 3; ++pass) {
    // Passes 0 and 2 let the sphere hear the contact first, pass 1 the obstacle.
    const bool sphereFirst = pass != 1;
    SCOPED_TRACE(pass == 2 ? "at INT_MAX" : sphereFirst ? "sphere first" : "obstacle first");
    BuildGame();
    StartRun();
    auto* relay = paper->BoostRadius->Object().GetComponent<BoostRadiusRelay>();
    ASSERT_NE(relay, nullptr);
    paper->OnTriggerEnter(Gate(PaletteColour(0)));
    engine::SphereCollider& hit = Volume("Obstacle", "Obstacle");
    auto m = std::make_shared<engine::Material>();
    // Not the plane's colour, which the gate has just set to entry 0.
    m->SetColor("_BaseColor", PaletteColour(1));
    hit.Object().AddComponent<engine::Renderer>().sharedMaterial = m;
    auto& self = hit.Object().AddComponent<ObstacleExplosions>();
    self.ObstacleRenderer = hit.Object().GetComponent<engine::Renderer>();
    Tick();  // its first frame takes the run state and the pooler
    if (pass == 2) gm->Score = INT_MAX;
    // Taken after the jump to INT_MAX and before the contacts, so the difference is this
    // obstacle's point alone.
    const int score = gm->Score;
    if (sphereFirst) {
      relay->OnTriggerEnter(hit);
      if (self.IsLive()) self.OnTriggerEnter(*paper->BoostRadius);  // live only, as the engine does
    } else {
      self.OnTriggerEnter(*paper->BoostRadius);
      relay->OnTriggerEnter(hit);
    }
    EXPECT_FALSE(hit.Object().ActiveSelf());
    EXPECT_EQ(gm->Score, pass == 2 ? INT_MAX : score + 1);
    EXPECT_EQ(self.ObstacleColor, PaletteColour(1));  // its burst took its colour
    // Rebuilds the world in place, so its address stays the same for the fixture. The new one has
    // no services until they are set again, and gm and paper point into the old one until the next
    // BuildGame.
    world.~World();
    new (&world) engine::World();
    world.services.settings = &store;
    world.services.audio = &audio;
    world.services.haptics = &haptics;
  }
}

TEST_F(BoostAndShieldTest, StopBoostEndsABoostButLeavesAFeverAlone) {
  BuildGame();
  StartRun();
  paper->OnTriggerEnter(Gate(PaletteColour(0)));
  paper->StopBoost();
  EXPECT_FALSE(gm->Boost);
  ExpectNormal("after StopBoost");
  // Longer than the boost's 3 s, so a routine still alive would have shown itself.
  RunFor(3.2);  // the stopped routine never comes back
  ExpectNormal("later");

  gm->Fever = true;
  BoostAndShield::FeverMode();
  paper->StopBoost();
  ExpectRush("a fever after StopBoost");
  EXPECT_TRUE(gm->Fever);
}

// ExpectNormal does not fit here: switching off hands back the orbit speed but leaves the tower at
// 25.
TEST_F(BoostAndShieldTest, SwitchingThePlaneOffOneSecondIntoABoostKeepsTheTowerFast) {
  BuildGame();
  StartRun();
  paper->OnTriggerEnter(Gate(PaletteColour(0)));
  RunFor(1.0);
  KillPaperPlane();
  EXPECT_FALSE(gm->Boost);
  EXPECT_FLOAT_EQ(gm->CylinderSpeed, 25);  // the run flow slows it
  EXPECT_FLOAT_EQ(gm->PlaneOrbitSpeed, 75);
  EXPECT_FALSE(paper->BoostRadius->Enabled());
}

// A death cuts the fever's routine short, so the flag, the orbit speed and the streak must be
// reset by the switch-off itself.
TEST_F(BoostAndShieldTest, ADeathDuringAFeverLeavesNoFeverAndNormalSpeedsForTheNextRun) {
  BuildGame();
  StartRun();
  for (int i = 0; i < 36; ++i) gm->Streak();
  ASSERT_TRUE(gm->Fever);
  RunFor(2.0);
  KillPaperPlane();
  EXPECT_FALSE(gm->Fever);
  EXPECT_FLOAT_EQ(gm->PlaneOrbitSpeed, 75);
  EXPECT_EQ(gm->ScoreMultiplier, 1);
  EXPECT_EQ(gm->ScoreTierCounter, 0);
  EXPECT_FALSE(paper->BoostRadius->Enabled());

  // The retry: the next run's 36th obstacle starts a fever that ends again.
  gm->GameRestart();
  pm->Retry();
  // Gives the retry time to bring the plane back, which the next line requires.
  RunFor(5.0);
  ASSERT_TRUE(player->ActiveSelf());
  // Puts the run in play by hand, in place of the start control.
  gm->Dead = false;
  gm->StartGame = true;
  EXPECT_FLOAT_EQ(gm->PlaneOrbitSpeed, 75);
  // Takes the full 36 steps only because the death cleared the counter.
  for (int i = 0; i < 36; ++i) gm->Streak();
  EXPECT_TRUE(paper->FeverRunning());
  RunFor(6.1);
  EXPECT_FALSE(gm->Fever);
  EXPECT_FLOAT_EQ(gm->PlaneOrbitSpeed, 75);
}

// A plane that is off runs no routine to end the fever, so FeverMode must lower the flag that was
// raised before the call.
TEST_F(BoostAndShieldTest, AFeverHandedToASwitchedOffPlaneLeavesNoFeverFlagBehind) {
  BuildGame();
  StartRun();
  player->SetActive(false);
  gm->Fever = true;  // as the streak raises it
  BoostAndShield::FeverMode();
  EXPECT_FALSE(gm->Fever);
  EXPECT_FALSE(paper->FeverRunning());
  EXPECT_FLOAT_EQ(gm->PlaneOrbitSpeed, 75);
}

TEST_F(BoostAndShieldTest, AGateComingBackFromItsPoolIsArmedAgain) {
  BuildGame();
  ObjectPooler* pooler = ObjectPooler::Instance;
  ASSERT_NE(pooler, nullptr);
  engine::GameObject* donut = pooler->SpawnFromPool("StaticPoleDonut", engine::Vec3(0, 500, 0), {});
  ASSERT_NE(donut, nullptr);
  auto* initiator = donut->GetComponent<BoostInitiator>();
  ASSERT_NE(initiator, nullptr);
  ASSERT_NE(initiator->Boost, nullptr);
  EXPECT_TRUE(initiator->Boost->CompareTag("Boost"));
  EXPECT_EQ(initiator->Boost->Parent(), donut);
  // Lowers the gate's own flag. Switching its parent off and on does not raise that again, so the
  // initiator has to do it.
  initiator->Boost->SetActive(false);  // taken
  donut->SetActive(false);             // back to its pool with its chunk's refill
  donut->SetActive(true);
  EXPECT_TRUE(initiator->Boost->ActiveSelf());
}

}  // namespace
}  // namespace game
