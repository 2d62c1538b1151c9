/*
 * Exercises what contacts do to the paper plane: an obstacle of its own colour breaks and scores,
 * another colour ends the run or offers a continue, and lightning, shield, boost, fever and the
 * demo change that outcome. A test mostly starts a run with Play, sets flags straight on the game
 * manager, delivers a contact through Touch or TouchTag, and then reads the counters, canvases,
 * pooled bursts, sounds, pulses and log lines left behind. A death changes many of these at once,
 * so looping tests put the state back by hand before each case or call Rebuild between passes.
 * Advertisement readiness enters through the Seams hooks, which the static Ads struct fills and
 * counts.
 */
#include "game/hits/PaperPlaneCollisionControl.h"

#include <climits>

#include <gtest/gtest.h>

#include "HitsFixture.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

using PaperPlaneCollisionControlTest = HitsFixture;

// Makes a new material object on each call, so two list entries are the same material only when
// one reference is listed twice, as red is in the first test.
engine::MaterialRef Paint(Color c) {
  auto m = std::make_shared<engine::Material>();
  m->baseColor = c;
  return m;
}

TEST_F(PaperPlaneCollisionControlTest, TheFirstFramePaintsThePlaneWithTheFirstEntryOfAPickedColour) {
  // The same material listed twice counts as its first place in the list.
  const auto red = Paint(Color(1, 0, 0, 1)), blue = Paint(Color(0, 0, 1, 1));
  // The checks hold for whichever entry is picked, so the seeds only vary the pick and none of
  // them is tied to a result.
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    // Has to come before the build: the colour has already been picked by the time BuildHits
    // returns.
    engine::Random::Seed(seed);
    BuildHits(-1, {red, blue, red});
    // Red stands at places 0 and 2, so a pick of place 2 has to be reported as 0. An index of 2
    // would fail here.
    EXPECT_TRUE(gm->ColorIndex == 0 || gm->ColorIndex == 1);
    EXPECT_EQ(paper->PlayerRenderer->EffectiveMaterial()->baseColor, PlaneColour());
    EXPECT_EQ(paper->GMI, gm);
    EXPECT_EQ(paper->OPI, pooler);
    Rebuild();
  }
}

TEST_F(PaperPlaneCollisionControlTest, AnObstacleOfThePlanesColourBreaksWithItsBurstAtThePlane) {
  Play();
  GameObject& obstacle = Obstacle(PlaneColour());
  Touch(*paper, obstacle);
  EXPECT_FALSE(obstacle.ActiveSelf());
  EXPECT_FALSE(gm->Dead);
  EXPECT_EQ(gm->Score, 1);
  EXPECT_EQ(gm->ScoreTierCounter, 1);  // the streak counted it
  EXPECT_EQ(gm->ScoreText->GetText(), "1");
  EXPECT_EQ(haptics.pulses, std::vector<int>{5});
  EXPECT_EQ(Played("ObstacleBreak"), 1);
  EXPECT_EQ(paper->PlayerAnimator->CurrentState(), "BreakCelebration");
  EXPECT_FALSE(LogHas("Shield Status"));  // a contact without the shield is no news
  // The burst comes out of its pool at the plane, not at the obstacle, in the plane's colour.
  GameObject* burst = nullptr;
  // The idle copies are checked as well as the playing one, because a break recolours the idle
  // bursts of the pool and not just the copy it sends out.
  for (engine::Renderer* r : pooler->ObstacleParticleRenderers) {
    EXPECT_EQ(r->EffectiveMaterial()->baseColor, PlaneColour());
    if (r->Object().ActiveSelf()) burst = &r->Object();
  }
  // Stops the test here when no burst was switched on, since the lines below dereference the
  // pointer.
  ASSERT_NE(burst, nullptr);
  EXPECT_LT(glm::distance(burst->Position(), scene.player->Position()), 1e-4f);
  EXPECT_EQ(burst->GetComponent<engine::ParticleSystem>()->color, PlaneColour());
  EXPECT_EQ(paper->ObstacleColor, PlaneColour());
}

// The console can set both at the top of the int range; a break and a loss
// must leave them there instead of wrapping to INT_MIN.
TEST_F(PaperPlaneCollisionControlTest, AScoreAndALossCountAtTheTopStayThere) {
  Play();
  gm->Score = INT_MAX;
  Touch(*paper, Obstacle(PlaneColour()));
  EXPECT_EQ(gm->Score, INT_MAX);
  // The label has to show the held value too, which is INT_MAX written in decimal.
  EXPECT_EQ(gm->ScoreText->GetText(), "2147483647");
  gm->LossCounter = INT_MAX;
  // Called directly, so a loss is counted without a fatal contact or a rewarded advertisement
  // being ready.
  paper->ContinueCSC();
  EXPECT_EQ(gm->LossCounter, INT_MAX);
}

TEST_F(PaperPlaneCollisionControlTest, AColourBreakWithVibrationOffGivesNoPulse) {
  Play();
  gm->Vibrate = false;
  Touch(*paper, Obstacle(PlaneColour()));
  // The point proves that the break took place, so the empty pulse list below cannot come from a
  // contact that was missed.
  EXPECT_EQ(gm->Score, 1);
  EXPECT_TRUE(haptics.pulses.empty());
}

TEST_F(PaperPlaneCollisionControlTest, LightningStrikesAnyColourWithItsBurstAtTheObstacleShieldOrNot) {
  for (bool shield : {false, true}) {
    SCOPED_TRACE(shield ? "shield" : "no shield");
    Play();
    gm->Shield = shield;
    // The mode has to be on before the contact. Without it, an obstacle of another colour would
    // end the run on the first pass and be left alone by the shield on the second.
    TouchTag(*paper, "Lightning");
    ASSERT_TRUE(gm->LightningMode);
    GameObject& obstacle = Obstacle(OtherColour());
    Touch(*paper, obstacle);
    EXPECT_FALSE(obstacle.ActiveSelf());
    EXPECT_FALSE(gm->Dead);
    EXPECT_EQ(gm->Score, 1);
    // Compared by address: the struck obstacle is switched off rather than destroyed, so the
    // reference and its position can still be used below.
    EXPECT_EQ(paper->LBSI->end, &obstacle);
    EXPECT_TRUE(paper->LBSI->Showing(Now()));
    EXPECT_EQ(Played("Lightning"), 1);
    // The shield does not alter the strike and shows only in the log: the line is expected on the
    // shielded pass and must be absent on the other.
    EXPECT_EQ(LogHas("Shield Status true"), shield);
    EXPECT_FALSE(LogHas("Shield Status false"));
    EXPECT_EQ(paper->ObstacleColor, OtherColour());
    bool atObstacle = false;
    // One match among the pooled bursts is enough. Unlike a plain colour break, whose burst
    // appears at the plane, a strike puts it at the obstacle.
    for (engine::Renderer* r : pooler->ObstacleParticleRenderers)
      atObstacle |= r->Object().ActiveSelf() &&
                    glm::distance(r->Object().Position(), obstacle.Position()) < 1e-4f;
    EXPECT_TRUE(atObstacle);
    Rebuild();
  }
}

TEST_F(PaperPlaneCollisionControlTest, OnlyIdleBurstsTakeTheNewColour) {
  Play();
  Touch(*paper, Obstacle(PlaneColour()));  // one burst now playing in the plane's colour
  TouchTag(*paper, "Lightning");
  Touch(*paper, Obstacle(OtherColour()));
  int playingInPlaneColour = 0, idleInOther = 0;
  for (engine::Renderer* r : pooler->ObstacleParticleRenderers) {
    const Color c = r->EffectiveMaterial()->baseColor;
    if (!r->Object().ActiveSelf()) idleInOther += c == OtherColour();
    // The first burst is still out; the second took the next idle copy.
    if (r->Object().ActiveSelf()) playingInPlaneColour += c == PlaneColour();
  }
  EXPECT_EQ(playingInPlaneColour, 1);
  // Two copies are out by now, one from the break and one from the strike, so the remaining
  // kBursts - 2 are idle and must all have been repainted by the strike.
  EXPECT_EQ(idleInOther, kBursts - 2);
}

// Without lightning the shield cancels both outcomes of a contact: the matching colour gives no
// point and the other colour does not kill.
TEST_F(PaperPlaneCollisionControlTest, TheShieldWithoutLightningLeavesEveryObstacleAlone) {
  Play();
  gm->Shield = true;
  for (Color c : {PlaneColour(), OtherColour()}) {
    GameObject& obstacle = Obstacle(c);
    Touch(*paper, obstacle);
    EXPECT_TRUE(obstacle.ActiveSelf());
  }
  EXPECT_EQ(gm->Score, 0);
  EXPECT_FALSE(gm->Dead);
  EXPECT_TRUE(scene.player->ActiveSelf());
  EXPECT_TRUE(LogHas("Shield Status true"));
}

TEST_F(PaperPlaneCollisionControlTest, AnotherColourEndsTheRunWithWreckShredsAndTheGameOverPanel) {
  Play();
  // Planted so that the resets can be seen: streak 4, multiplier 2 and crystals 3 must come back
  // as 0, 1 and 0, while the score of 6 has to survive to the game over panel.
  gm->Score = 6;
  gm->ScoreTierCounter = 4;
  gm->ScoreMultiplier = 2;
  gm->CrystalsCollected = 3;
  // Fever makes obstacles harmless, so it has to be off for this contact to kill.
  gm->Fever = false;
  gm->InGameText->SetText("Good!");
  // Kept before the contact as the reference for where the wreck and the shreds must appear.
  const Vec3 at = scene.player->Position();
  Touch(*paper, Obstacle(OtherColour()));
  EXPECT_TRUE(gm->Dead);
  EXPECT_EQ(gm->LossCounter, 1);
  EXPECT_EQ(gm->ScoreTierCounter, 0);
  EXPECT_EQ(gm->ScoreMultiplier, 1);
  EXPECT_EQ(gm->CrystalsCollected, 0);
  EXPECT_EQ(gm->InGameText->GetText(), "");
  EXPECT_FALSE(scene.player->ActiveSelf());
  EXPECT_TRUE(pm->Rigid->isKinematic);  // frozen by the flight's stop
  EXPECT_TRUE(gm->StopCylinder);
  // Any value below 10 passes, because the slow-down only has to have begun.
  EXPECT_LT(gm->CylinderSpeed, 10);
  EXPECT_EQ(haptics.pulses, std::vector<int>{5});
  EXPECT_GT(world.mainCamera->ShakeRemaining(), 0);
  EXPECT_EQ(Played("Loss"), 2);  // the audio manager's, and the plane's own
  EXPECT_TRUE(LogHas("Dead"));
  EXPECT_FALSE(refs.inGameCanvas->ActiveSelf());
  EXPECT_TRUE(scene.gameCanvas->ActiveSelf());
  EXPECT_TRUE(scene.gameOverPanel->IsLive());
  EXPECT_EQ(scene.gameOverScore->GetText(), "6");
  // No rewarded advertisement is made ready in this test, so the death goes to the game over panel
  // and not to the continue.
  EXPECT_FALSE(hits.continueCanvas->ActiveSelf());

  // Looked up by name because the copy is created during the death and the test is handed no
  // pointer to it.
  GameObject* wreck = world.Find("QorRagdoll(Clone)");
  ASSERT_NE(wreck, nullptr);
  EXPECT_LT(glm::distance(wreck->Position(), at), 1e-4f);
  EXPECT_EQ(wreck->GetComponent<engine::Renderer>()->EffectiveMaterial()->baseColor, PlaneColour());
  GameObject* shreds = world.Find("ShredParticleSystem(Clone)");
  ASSERT_NE(shreds, nullptr);
  EXPECT_LT(glm::distance(shreds->Position(), at), 1e-4f);
  // The shreds clear themselves away.
  RunUntil(Now(), 1.5);
  EXPECT_EQ(world.Find("ShredParticleSystem(Clone)"), nullptr);
}

TEST_F(PaperPlaneCollisionControlTest, AnObstacleIsHarmlessOutsideALiveRunAndDuringARush) {
  struct Case {
    const char* what;
    // A lambda without captures converts to this plain function pointer, so each row can carry the
    // one change it makes to a live run.
    void (*set)(GameManager&);
  };
  const Case cases[] = {
      {"menu demo", [](GameManager& g) { g.Demo = true; }},
      {"run not started", [](GameManager& g) { g.StartGame = false; }},
      {"already dead", [](GameManager& g) { g.Dead = true; }},
      {"boost", [](GameManager& g) { g.Boost = true; }},
      {"fever", [](GameManager& g) { g.Fever = true; }},
  };
  Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores a live run before the row's own change, so that a flag set by an earlier row cannot
    // be what keeps the obstacle harmless.
    gm->Demo = false;
    gm->StartGame = true;
    gm->Dead = false;
    gm->Boost = false;
    gm->Fever = false;
    c.set(*gm);
    // The "already dead" row begins with Dead set, so the check is that the contacts leave the
    // flag as it was, not that it is false.
    const bool dead = gm->Dead;
    for (Color colour : {PlaneColour(), OtherColour()}) {
      GameObject& obstacle = Obstacle(colour);
      Touch(*paper, obstacle);
      EXPECT_TRUE(obstacle.ActiveSelf());
    }
    EXPECT_EQ(gm->Dead, dead);
    EXPECT_EQ(gm->Score, 0);
    EXPECT_EQ(gm->LossCounter, 0);
    EXPECT_TRUE(scene.player->ActiveSelf());
  }
}

TEST_F(PaperPlaneCollisionControlTest, AMineBlastKillsEvenBeforeTheRunButNotInTheDemoARushOrDeath) {
  // A blast is stricter than an obstacle: neither an unstarted run nor the shield stops it. Only
  // the demo, boost, fever and an earlier death do.
  struct Case {
    const char* what;
    bool startGame, demo, boost, fever, shield, dead;
    bool kills;
  };
  const Case cases[] = {
      {"playing", true, false, false, false, false, false, true},
      {"before the run starts", false, false, false, false, false, false, true},
      {"with the shield up", true, false, false, false, true, false, true},
      {"menu demo", false, true, false, false, false, false, false},
      {"boost", true, false, true, false, false, false, false},
      {"fever", true, false, false, true, false, false, false},
      {"already dead", true, false, false, false, false, true, false},
  };
  Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Comes before the flags are written, so that the row's own values, Dead among them, are the
    // ones the blast meets.
    Revive(*scene.player);
    gm->LossCounter = 0;
    gm->StartGame = c.startGame;
    gm->Demo = c.demo;
    gm->Boost = c.boost;
    gm->Fever = c.fever;
    gm->Shield = c.shield;
    gm->Dead = c.dead;
    TouchTag(*paper, "MineExplosion");
    EXPECT_EQ(gm->LossCounter, c.kills ? 1 : 0);
    // In the "already dead" row the plane has been revived and only the flag says it is dead, so a
    // plane still switched on shows that the blast was ignored.
    EXPECT_EQ(scene.player->ActiveSelf(), !c.kills);
  }
}

TEST_F(PaperPlaneCollisionControlTest, LeavingTheViewKillsOnlyAtFullTowerSpeed) {
  // The limit includes 10 itself: a speed of 10 kills and 9.9 does not. At 25 the plane is spared
  // only while boost or fever is still on, in the demo, or when it is already dead.
  struct Case {
    const char* what;
    float speed;
    bool demo, boost, fever, dead;
    bool kills;
  };
  const Case cases[] = {
      {"speed 10", 10, false, false, false, false, true},
      {"boost speed, boost over", 25, false, false, false, false, true},
      {"a slowing tower at 9.9", 9.9f, false, false, false, false, false},
      {"a stopped tower", 0, false, false, false, false, false},
      {"menu demo", 10, true, false, false, false, false},
      {"boost", 25, false, true, false, false, false},
      {"fever", 25, false, false, true, false, false},
      // A plane already dead (hidden by a retry while the tower is still fast) dies once.
      {"already dead", 25, false, false, false, true, false},
  };
  Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Revive(*scene.player);
    gm->LossCounter = 0;
    gm->CylinderSpeed = c.speed;
    gm->Demo = c.demo;
    gm->Boost = c.boost;
    gm->Fever = c.fever;
    gm->Dead = c.dead;
    // Called directly, so speed and flags alone vary from row to row and the plane need not really
    // leave the view.
    paper->OnUnseen();
    EXPECT_EQ(gm->LossCounter, c.kills ? 1 : 0);
    EXPECT_EQ(scene.player->ActiveSelf(), !c.kills);
  }
}

// Four deaths in a row: which path each takes and what the counter and the
// advertisements do, with and without a rewarded advertisement ready.
struct Ads {
  // The hooks below capture nothing and reach these as statics. Being shared by the whole program,
  // the values last from test to test until they are set again.
  static inline bool rewarded = false;
  static inline bool interstitial = false;
  static inline int requests = 0;
  static inline int shows = 0;
  // Sets the readiness flags and zeroes both counters before joining the four hooks. The two
  // readiness hooks read the flags when they are called, not when they are installed.
  static void Install(bool rewardedReady, bool interstitialReady) {
    rewarded = rewardedReady;
    interstitial = interstitialReady;
    requests = shows = 0;
    Seams::rewardedLoaded = [] { return rewarded; };
    Seams::interstitialLoaded = [] { return interstitial; };
    Seams::requestInterstitial = [] { ++requests; };
    Seams::showInterstitial = [] { ++shows; };
  }
};

TEST_F(PaperPlaneCollisionControlTest, TheLossCounterOverFourDeaths) {
  struct Death {
    // Whether this death shows the continue canvas; if not, the game over panel must be showing
    // instead.
    bool continues;
    int counterAfter;
    int requests;  // interstitial requests so far
    int shows;     // interstitials shown so far
  };
  struct Case {
    const char* what;
    // When seam is false no hooks are installed at all, and the other two flags have no effect.
    bool seam, rewarded, interstitial;
    Death deaths[4];
  };
  // The counter runs 1, 2, 0, 1, since the third loss brings it back to zero. An interstitial is
  // requested on the second death if the hooks exist. With a rewarded advertisement ready, deaths
  // one, two and four offer a continue, while the third goes to game over and shows the
  // interstitial if one is loaded.
  const Case cases[] = {
      {"no advertisement manager",
       false, false, false,
       {{false, 1, 0, 0}, {false, 2, 0, 0}, {false, 0, 0, 0}, {false, 1, 0, 0}}},
      {"nothing loaded",
       true, false, false,
       {{false, 1, 0, 0}, {false, 2, 1, 0}, {false, 0, 1, 0}, {false, 1, 1, 0}}},
      {"rewarded ready, interstitial loaded",
       true, true, true,
       {{true, 1, 0, 0}, {true, 2, 1, 0}, {false, 0, 1, 1}, {true, 1, 1, 1}}},
      {"rewarded ready, no interstitial",
       true, true, false,
       {{true, 1, 0, 0}, {true, 2, 1, 0}, {false, 0, 1, 0}, {true, 1, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seams::Reset();
    // Zeroed here as well as in Install, because the first case never calls Install.
    Ads::requests = Ads::shows = 0;
    if (c.seam) Ads::Install(c.rewarded, c.interstitial);
    Play();
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i + 1);
      const Death& d = c.deaths[i];
      // The loss counter is deliberately not reset here, unlike in the tests above: it has to
      // carry over from one death to the next.
      Revive(*scene.player);
      // Both are hidden by hand, so that the checks below see what this death opened and not what
      // the previous one left showing.
      hits.continueCanvas->SetActive(false);
      scene.gameOverPanel->SetActive(false);
      Touch(*paper, Obstacle(OtherColour()));
      EXPECT_TRUE(gm->Dead);
      EXPECT_EQ(hits.continueCanvas->ActiveSelf(), d.continues);
      EXPECT_EQ(scene.gameOverPanel->ActiveSelf(), !d.continues);
      EXPECT_EQ(gm->LossCounter, d.counterAfter);
      EXPECT_EQ(Ads::requests, d.requests);
      EXPECT_EQ(Ads::shows, d.shows);
    }
    Rebuild();
  }
}

TEST_F(PaperPlaneCollisionControlTest, AContinueOffersTheContinueAndDropsTheStreak) {
  // The ready rewarded advertisement is what turns this death into a continue. The interstitial
  // does not matter, as a first loss shows none.
  Ads::Install(true, false);
  Play();
  gm->ScoreTierCounter = 5;
  gm->ScoreMultiplier = 2;
  gm->CrystalsCollected = 4;
  gm->Score = 9;
  Touch(*paper, Obstacle(OtherColour()));
  EXPECT_TRUE(gm->Dead);
  EXPECT_TRUE(hits.continueCanvas->ActiveSelf());
  EXPECT_FALSE(refs.inGameCanvas->ActiveSelf());
  EXPECT_FALSE(scene.gameOverPanel->ActiveSelf());
  EXPECT_FALSE(scene.player->ActiveSelf());
  EXPECT_EQ(gm->ScoreTierCounter, 0);
  EXPECT_EQ(gm->ScoreMultiplier, 1);
  EXPECT_EQ(gm->CrystalsCollected, 0);
  EXPECT_EQ(gm->Score, 9);  // the score goes on into the continue
  // A continue also feels and sounds different from the end of a run: one pulse of 50 instead of
  // 5, and a single Loss sound instead of two.
  EXPECT_EQ(haptics.pulses, std::vector<int>{50});
  EXPECT_EQ(Played("Loss"), 1);  // the audio manager's only
  EXPECT_FALSE(LogHas("Dead"));
  EXPECT_TRUE(gm->StopCylinder);
  GameObject* wreck = world.Find("QorRagdoll(Clone)");
  ASSERT_NE(wreck, nullptr);
  // The wreck keeps the plane's look as it fell (here its colour too).
  EXPECT_EQ(wreck->GetComponent<engine::Renderer>()->EffectiveMaterial()->baseColor,
            PaperRenderer().EffectiveMaterial()->baseColor);
}

TEST_F(PaperPlaneCollisionControlTest, ALightningPickUpOnlyCountsInALiveRun) {
  struct Case {
    const char* what;
    bool startGame, demo, dead;
  };
  const Case cases[] = {{"menu demo", false, true, false},
                        {"run not started", false, false, false},
                        {"dead", true, false, true}};
  Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gm->StartGame = c.startGame;
    gm->Demo = c.demo;
    gm->Dead = c.dead;
    TouchTag(*paper, "Lightning");
    EXPECT_FALSE(gm->LightningMode);
    // Still empty, so the refused pick-up did not even start the routine that times the mode.
    EXPECT_FALSE(paper->Lightning);
  }
}

TEST_F(PaperPlaneCollisionControlTest, TwoLightningPickUpsSixSecondsApartLastUntilSixteen) {
  Play();
  pm->Rigid->isKinematic = true;  // held in view for the whole time
  const double t0 = Now();
  TouchTag(*paper, "Lightning");
  EXPECT_TRUE(gm->LightningMode);
  EXPECT_TRUE(hits.lightningAura->ActiveSelf());
  RunUntil(t0, 6);
  TouchTag(*paper, "Lightning");
  // A pick-up lasts ten seconds and a second one restarts the time, so the end is due at 6 + 10 =
  // 16. Without the restart it would come at 10, and adding the times up would give 20.
  RunUntil(t0, 15.9);
  EXPECT_TRUE(gm->LightningMode);
  // Two frames of slack, because the mode can only end on a frame and that frame may fall just
  // after the sixteenth second.
  RunUntil(t0, 16 + 2 * kFrame);
  EXPECT_FALSE(gm->LightningMode);
  EXPECT_FALSE(hits.lightningAura->ActiveSelf());
}

// The lightning timer must outlive the plane: a continue switches the plane
// off, and the mode is left running, so it still has to end on time.
// Left on its ten-second timer, the mode outlasted the continue's three
// seconds and struck through the continued run.
TEST_F(PaperPlaneCollisionControlTest, AContinueEndsTheLightningModeWithTheDeath) {
  Ads::Install(true, false);
  Play();
  const double t0 = Now();
  TouchTag(*paper, "Lightning");
  RunUntil(t0, 2);
  // A blast is used because lightning does not stop it; an obstacle touched in this mode would be
  // struck instead of killing the plane.
  TouchTag(*paper, "MineExplosion");
  ASSERT_TRUE(hits.continueCanvas->ActiveSelf());
  ASSERT_FALSE(scene.player->ActiveSelf());
  // Only two of the ten seconds have passed, so it is the death and not the timer that ends the
  // mode.
  EXPECT_FALSE(gm->LightningMode);
  EXPECT_FALSE(hits.lightningAura->ActiveSelf());
  EXPECT_FALSE(world.RoutineRunning(paper->Lightning));
}

// The same blast without a rewarded advertisement ready, so the mode has to end on the game over
// path as well as on the continue path.
TEST_F(PaperPlaneCollisionControlTest, TheEndOfARunEndsTheLightningModeAndTheFever) {
  Play();
  TouchTag(*paper, "Lightning");
  gm->Fever = false;
  TouchTag(*paper, "MineExplosion");
  EXPECT_FALSE(gm->LightningMode);
  EXPECT_FALSE(gm->Fever);
  EXPECT_FALSE(hits.lightningAura->ActiveSelf());
  EXPECT_FALSE(world.RoutineRunning(paper->Lightning));
}

}  // namespace
}  // namespace game
