/*
 * Tests how a run starts, stops, respawns and returns to the menu, with the timing of each step
 * checked to the frame. RunFlowTest registers probes on the manager's flags and the panels. Begin
 * samples them on both sides of a call, and Record ticks the world and samples after each frame.
 * Timeline then turns the samples into a list of changes, which the tests compare with the
 * expected times. The later tests cover the speed ramps, including what happens when a ramp and a
 * respawn write the speed in the same frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "RunCoreFixture.h"

namespace game {
namespace {

// Samples named flags once per frame and reports when each one changed.
class Timeline {
 public:
  // Register the probes before the first Sample. A sample stores one value per probe by position,
  // so a probe added later would have no value in the older samples.
  void Probe(std::string name, std::function<bool()> f) {
    probes_.push_back({std::move(name), std::move(f)});
  }
  // Two samples may carry the same time. That is how a change made inside a call, with no frame
  // passing, gets an edge of its own.
  void Sample(double t) {
    std::vector<bool> v;
    for (auto& p : probes_) v.push_back(p.second());
    samples_.push_back({t, std::move(v)});
  }
  // (time, new value) for every change between consecutive samples.
  std::vector<std::pair<double, bool>> Edges(const std::string& name) const {
    // The name must be a registered one, since the position found here indexes into the samples.
    size_t i = 0;
    while (i < probes_.size() && probes_[i].first != name) ++i;
    std::vector<std::pair<double, bool>> out;
    // The first sample is the baseline and yields no edge. A flag that never changes gives an
    // empty list, whatever its value.
    for (size_t s = 1; s < samples_.size(); ++s)
      if (samples_[s].second[i] != samples_[s - 1].second[i])
        out.push_back({samples_[s].first, samples_[s].second[i]});
    return out;
  }

 private:
  std::vector<std::pair<std::string, std::function<bool()>>> probes_;
  // The value at position i belongs to the probe at position i.
  std::vector<std::pair<double, std::vector<bool>>> samples_;
};

// Every step here is due on a frame of the 60 fps clock, and a step lands on
// the first frame at or after its due time: so on that very frame, and a step
// that slipped to the frame after is wrong.
void ExpectOnDueFrame(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, kSlack) << what;
}

// The count is checked first and fatally, because the loop indexes both lists together. ASSERT
// returns from this helper only, so the test itself carries on with its other flags.
void ExpectEdges(const Timeline& tl, const std::string& name,
                 const std::vector<std::pair<double, bool>>& expected) {
  const auto edges = tl.Edges(name);
  ASSERT_EQ(edges.size(), expected.size()) << name;
  for (size_t i = 0; i < edges.size(); ++i) {
    ExpectOnDueFrame(edges[i].first, expected[i].first, name);
    EXPECT_EQ(edges[i].second, expected[i].second) << name << " edge " << i;
  }
}

class RunFlowTest : public RunCoreFixture {
 protected:
  Timeline tl;
  // World time at which the timeline starts. Edge times are relative to it.
  double t0 = 0;

  // The base class must attach the store before the scene is built, and the scene must exist
  // before the probes are sampled. The first frame has run by the end, so the tests begin in the
  // menu.
  void SetUp() override {
    RunCoreFixture::SetUp();
    BuildAndStart();
    tl.Probe("StartGame", [this] { return gm->StartGame; });
    tl.Probe("Demo", [this] { return gm->Demo; });
    tl.Probe("Dead", [this] { return gm->Dead; });
    tl.Probe("Restart", [this] { return gm->Restart; });
    tl.Probe("EarlyRestart", [this] { return gm->EarlyRestart; });
    tl.Probe("FirstRun", [this] { return gm->FirstRun; });
    tl.Probe("Continued", [this] { return gm->Continued; });
    tl.Probe("Boost", [this] { return gm->Boost; });
    tl.Probe("Shield", [this] { return gm->Shield; });
    tl.Probe("GamePanel", [this] { return refs.gamePanel->ActiveSelf(); });
    tl.Probe("MenuPanel", [this] { return refs.menuPanel->ActiveSelf(); });
    tl.Probe("FadePanel", [this] { return refs.fadePanel->Object().ActiveSelf(); });
    // Turns the speed into a flag. The comparison is exact, so a ramp passing through 9.99 does
    // not count.
    tl.Probe("Speed10", [this] { return gm->CylinderSpeed == 10.0f; });
  }

  // Samples, runs the call at time 0 of the timeline, samples again.
  void Begin(const std::function<void()>& call) {
    // The samples before and after the call both have time 0, so whatever the call changes at once
    // shows as an edge at 0.
    t0 = Now();
    tl.Sample(0);
    call();
    tl.Sample(0);
  }
  // The argument is a point on the timeline, not a duration: Record(0.7) followed by Record(4.0)
  // ends at 4.0 s. The slack keeps rounding in the summed frame times from adding an extra frame.
  // It waits on game time, so the time scale must not be 0.
  void Record(double seconds) {
    while (Now() - t0 < seconds - kSlack) {
      Tick();
      tl.Sample(Now() - t0);
    }
  }
};

TEST_F(RunFlowTest, GameStartBeginsARunAtOnce) {
  // Starts from the opposite of what GameStart should leave behind. There is no tick before the
  // checks, so the texts and flags must be set inside the call.
  gm->Dead = true;
  gm->EarlyRestart = true;
  gm->CylinderSpeed = 0;
  gm->Score = 42;
  gm->TotalCrystalsCollected = 1234;
  gm->GameStart();
  EXPECT_TRUE(gm->StartGame);
  EXPECT_FALSE(gm->Demo);
  EXPECT_FALSE(gm->Dead);
  EXPECT_FALSE(gm->EarlyRestart);
  EXPECT_EQ(gm->CylinderSpeed, 10.0f);
  EXPECT_EQ(refs.scoreText->GetText(), "42");
  EXPECT_EQ(refs.crystalsText->GetText(), "1234");
  EXPECT_FALSE(refs.bonusText->ActiveSelf());
}

TEST_F(RunFlowTest, GameStartShowsTheBonusBannerOnlyInTheBonusTier) {
  struct Case {
    int tier;
    bool bannerBefore;
    bool bannerAfter;
  };
  // Tier 14 turns the banner on, while 13 and 0 do not. The last case starts with the banner
  // showing in tier 13 and expects it to stay: GameStart does not hide it.
  for (const Case c : {Case{14, false, true}, Case{13, false, false}, Case{0, false, false},
                       Case{13, true, true}}) {
    gm->DifficultyTier = c.tier;
    refs.bonusText->SetActive(c.bannerBefore);
    gm->GameStart();
    EXPECT_EQ(refs.bonusText->ActiveSelf(), c.bannerAfter) << "tier " << c.tier;
  }
}

TEST_F(RunFlowTest, TheStartControlSwapsThePanelsAndStartsTheRun) {
  refs.playButton->Click();
  EXPECT_FALSE(refs.menuPanel->ActiveSelf());
  EXPECT_TRUE(refs.gamePanel->ActiveSelf());
  EXPECT_TRUE(gm->StartGame);
  EXPECT_FALSE(gm->Demo);
}

TEST_F(RunFlowTest, RespawnFadesHoldsAndResumesPlayOnTime) {
  MakeStopped();
  // Compared as a difference, so plays from before the call do not matter.
  const int fadePlays = refs.fadeAnimator->PlayCount();
  Begin([&] { gm->GameRestart(); });
  EXPECT_EQ(refs.fadeAnimator->PlayCount(), fadePlays + 1);
  EXPECT_EQ(refs.fadeAnimator->CurrentState(), "FadePanel");
  gm->Score = 17;  // scored meanwhile by nobody, but shown at 1.0 s
  Record(3.5);

  // At 60 frames per second, 0.5 s is frame 30, 1.0 s is frame 60 and 3.0 s is frame 180.
  // EarlyRestart covers the half second before the fade panel goes, Restart the two seconds of
  // hold after it, and play resumes when Restart drops.
  ExpectEdges(tl, "GamePanel", {{0, false}, {0.5, true}});
  ExpectEdges(tl, "FadePanel", {{0, true}, {1.0, false}});
  ExpectEdges(tl, "EarlyRestart", {{0.5, true}, {1.0, false}});
  ExpectEdges(tl, "Restart", {{1.0, true}, {3.0, false}});
  ExpectEdges(tl, "Dead", {{3.0, false}});
  ExpectEdges(tl, "FirstRun", {{3.0, false}});
  ExpectEdges(tl, "StartGame", {{3.0, true}});
  ExpectEdges(tl, "Speed10", {{3.0, true}});
  ExpectEdges(tl, "Continued", {});
  ExpectEdges(tl, "MenuPanel", {});
  ExpectEdges(tl, "Demo", {});
  EXPECT_EQ(refs.scoreText->GetText(), "17");
  EXPECT_FALSE(world.RoutineRunning(gm->RespawnsHandle()));
  EXPECT_TRUE(gm->RespawnsHandle());  // the handle keeps its routine after the end
}

TEST_F(RunFlowTest, ContinueRespawnKeepsThePanelsAndMarksTheRunContinued) {
  MakeStopped();
  // Set explicitly, so that a continue which showed the fade panel would produce an edge.
  refs.fadePanel->Object().SetActive(false);
  gm->TotalCrystalsCollected = 99;
  Begin([&] { gm->ContinueGameRestart(); });
  Record(3.5);

  ExpectEdges(tl, "GamePanel", {});
  ExpectEdges(tl, "FadePanel", {});
  ExpectEdges(tl, "MenuPanel", {});
  ExpectEdges(tl, "EarlyRestart", {{0.5, true}, {1.0, false}});
  ExpectEdges(tl, "Restart", {{1.0, true}, {3.0, false}});
  ExpectEdges(tl, "Dead", {{3.0, false}});
  ExpectEdges(tl, "FirstRun", {{3.0, false}});
  ExpectEdges(tl, "StartGame", {{3.0, true}});
  ExpectEdges(tl, "Continued", {{3.0, true}});
  ExpectEdges(tl, "Speed10", {{3.0, true}});
  EXPECT_EQ(refs.crystalsText->GetText(), "99");
}

TEST_F(RunFlowTest, ReturnToMainMenuFadesToTheMenuAndLeavesDeadAlone) {
  MakeStopped();
  // The flags are set against the values GameStop gives them, so that each reset leaves an edge. A
  // speed of 3 likewise makes the return to 10 visible.
  gm->CylinderSpeed = 3;
  gm->StartGame = true;
  gm->Restart = true;
  gm->EarlyRestart = true;
  gm->FirstRun = false;
  gm->Boost = true;
  gm->Shield = true;
  gm->CrystalsCollected = 8;
  const int fadePlays = refs.fadeAnimator->PlayCount();
  Begin([&] { gm->GameStop(); });
  EXPECT_EQ(gm->CrystalsCollected, 0);
  EXPECT_EQ(refs.fadeAnimator->PlayCount(), fadePlays + 1);
  Record(1.5);

  ExpectEdges(tl, "StartGame", {{0, false}});
  ExpectEdges(tl, "EarlyRestart", {{0, false}});
  ExpectEdges(tl, "Restart", {{0, false}});
  ExpectEdges(tl, "FirstRun", {{0, true}});
  ExpectEdges(tl, "Boost", {{0, false}});
  ExpectEdges(tl, "Shield", {{0, false}});
  ExpectEdges(tl, "MenuPanel", {{0.5, true}});  // it was hidden already
  ExpectEdges(tl, "FadePanel", {{0, true}, {1.0, false}});
  ExpectEdges(tl, "Demo", {{0.5, true}});
  // The speed changes at 1.0 s, in the same frame that hides the fade panel.
  ExpectEdges(tl, "Speed10", {{1.0, true}});
  ExpectEdges(tl, "Dead", {});
  ExpectEdges(tl, "GamePanel", {});
  EXPECT_TRUE(gm->Dead);
  // Dead survives the return to the menu and is cleared by the next start.
  gm->GameStart();
  EXPECT_FALSE(gm->Dead);
}

TEST_F(RunFlowTest, ReturnToMainMenuHidesTheMenuFirstWhenItIsShown) {
  refs.menuPanel->SetActive(true);
  Begin([&] { gm->GameStop(); });
  Record(1.2);
  ExpectEdges(tl, "MenuPanel", {{0, false}, {0.5, true}});
}

TEST_F(RunFlowTest, CallingGameRestartAgainAbandonsTheFirstSequence) {
  MakeStopped();
  Begin([&] { gm->GameRestart(); });
  // The second call replaces the manager's handle, so the first has to be kept here to ask about
  // it later.
  const engine::RoutineHandle first = gm->RespawnsHandle();
  Record(1.25);
  ASSERT_TRUE(gm->Restart);
  // 1.25 s falls inside the hold, with Restart already raised and the first sequence's end at 3.0
  // s still to come.
  const double again = Now() - t0;
  gm->GameRestart();
  tl.Sample(again);
  EXPECT_FALSE(world.RoutineRunning(first));
  EXPECT_TRUE(gm->Restart);  // set by the abandoned sequence, and it stays set
  Record(again + 3.5);

  // Nothing happens at 3.0 s: the first sequence is gone.
  ExpectEdges(tl, "GamePanel", {{0, false}, {0.5, true}, {again, false}, {again + 0.5, true}});
  ExpectEdges(tl, "FadePanel", {{0, true}, {1.0, false}, {again, true}, {again + 1.0, false}});
  ExpectEdges(tl, "EarlyRestart",
              {{0.5, true}, {1.0, false}, {again + 0.5, true}, {again + 1.0, false}});
  // The second sequence raises Restart again at 2.25 s, but it is still up from the first, so
  // there is no edge. It falls once, at 4.25 s.
  ExpectEdges(tl, "Restart", {{1.0, true}, {again + 3.0, false}});
  ExpectEdges(tl, "StartGame", {{again + 3.0, true}});
  ExpectEdges(tl, "Dead", {{again + 3.0, false}});
}

TEST_F(RunFlowTest, TheContinueSequenceReplacesARespawnAndTheOtherWayRound) {
  MakeStopped();
  Begin([&] { gm->GameRestart(); });
  // Before the respawn's first timed step at 0.5 s, so none of its later steps may appear.
  Record(0.2);
  const double at = Now() - t0;
  gm->ContinueGameRestart();
  tl.Sample(at);
  Record(at + 3.5);
  // The respawn had hidden the game panel; the continue leaves it hidden.
  ExpectEdges(tl, "GamePanel", {{0, false}});
  // The respawn showed the fade panel and was replaced before it could hide it at 1.0 s. The
  // continue does not touch that panel, so it stays up.
  ExpectEdges(tl, "FadePanel", {{0, true}});
  ExpectEdges(tl, "EarlyRestart", {{at + 0.5, true}, {at + 1.0, false}});
  ExpectEdges(tl, "Continued", {{at + 3.0, true}});

  // Returns to the dead state by hand for the opposite order. The timeline keeps its earlier
  // samples, so the final expectations also list the edges from the first half and this reset at
  // t1.
  gm->Dead = true;
  gm->StartGame = false;
  gm->Continued = false;
  const double t1 = Now() - t0;
  gm->ContinueGameRestart();
  tl.Sample(t1);
  Record(t1 + 0.3);
  gm->GameRestart();
  const double t2 = Now() - t0;
  tl.Sample(t2);
  Record(t2 + 3.5);
  // No second rise: the continue was replaced 0.3 s in, long before it would have set the flag at
  // 3 s.
  ExpectEdges(tl, "Continued", {{at + 3.0, true}, {t1, false}});
  ExpectEdges(tl, "StartGame", {{at + 3.0, true}, {t1, false}, {t2 + 3.0, true}});
}

TEST_F(RunFlowTest, GameStopDuringARespawnStopsIt) {
  MakeStopped();
  Begin([&] { gm->GameRestart(); });
  // Between 0.5 and 1.0 s, the window in which EarlyRestart is up.
  Record(0.7);
  ASSERT_TRUE(gm->EarlyRestart);
  const double stop = Now() - t0;
  gm->GameStop();
  tl.Sample(stop);
  // Runs past 3.0 s, when the stopped respawn would have put the game back in play.
  Record(4.0);

  EXPECT_FALSE(world.RoutineRunning(gm->RespawnsHandle()));
  ExpectEdges(tl, "EarlyRestart", {{0.5, true}, {stop, false}});
  ExpectEdges(tl, "Restart", {});
  ExpectEdges(tl, "StartGame", {});
  ExpectEdges(tl, "Dead", {});
  ExpectEdges(tl, "Demo", {{stop + 0.5, true}});
  ExpectEdges(tl, "MenuPanel", {{stop + 0.5, true}});
  // The respawn showed the game panel again at 0.5 s; leaving does not hide it.
  ExpectEdges(tl, "GamePanel", {{0, false}, {0.5, true}});
  // The panel was still up from the respawn when GameStop showed it, so there is no edge at the
  // stop. It goes at 1.7 s, on the schedule of GameStop, not at the respawn's 1.0 s.
  ExpectEdges(tl, "FadePanel", {{0, true}, {stop + 1.0, false}});
  EXPECT_TRUE(gm->Dead);
}

TEST_F(RunFlowTest, GameStopWhilePausedRestoresTheTimeScaleBeforeTheFade) {
  gm->GameStart();
  world.time.timeScale = 0;
  Tick(30);  // paused: game time stands still
  Begin([&] { gm->GameStop(); });
  // The fade sequence waits in game time. Left at a scale of 0, it would never reach its first
  // step, and Record below would never finish.
  EXPECT_EQ(world.time.timeScale, 1.0f);
  EXPECT_TRUE(refs.fadePanel->Object().ActiveSelf());
  Record(1.2);
  ExpectEdges(tl, "Demo", {{0.5, true}});
  ExpectEdges(tl, "FadePanel", {{0, true}, {1.0, false}});
  EXPECT_GT(refs.fadeAnimator->StateTime(), 0.4f);
}

TEST_F(RunFlowTest, EachGameStopRunsItsOwnSequence) {
  MakeStopped();
  const size_t before = world.RoutineCount();
  Begin([&] { gm->GameStop(); });
  Record(0.25);
  const double second = Now() - t0;
  gm->GameStop();
  tl.Sample(second);
  // Unlike a respawn, a second GameStop does not replace the first, so both routines are alive.
  EXPECT_EQ(world.RoutineCount(), before + 2);
  Record(1.6);
  // The second sequence repeats the steps at 0.75 and 1.25 s, but the values are already in place
  // and no edge appears. Recording to 1.6 s lets both finish.
  ExpectEdges(tl, "FadePanel", {{0, true}, {1.0, false}});
  ExpectEdges(tl, "Demo", {{0.5, true}});
  EXPECT_EQ(world.RoutineCount(), before);
}

// ---- the stop ramp ----

struct RampCase {
  float from;
  bool endsInTheCall;  // the first step, taken inside the call, already reaches 0
};

class StopRampTest : public RunCoreFixture, public ::testing::WithParamInterface<RampCase> {};

// The ramp loses 1.5 per second, which is 0.025 per frame. The first step is taken inside the
// call, and the last is cut short so that the speed lands on 0 exactly.
TEST_P(StopRampTest, RampsToAnExactZeroInSpeedOverRampRateSeconds) {
  BuildAndStart();
  gm->GameStart();
  gm->Dead = true;
  gm->Boost = true;
  gm->Shield = true;
  gm->CylinderSpeed = GetParam().from;
  const double t0 = Now();
  gm->CylinderStopLerp();
  float last = gm->CylinderSpeed;
  // The smaller of the start speed and one full step: 0.025 from 10, but just 0.01 from 0.01, and
  // nothing from 0.
  EXPECT_NEAR(GetParam().from - last, std::min(GetParam().from, 1.5f * kFrame), 1e-5f);
  EXPECT_EQ(last == 0.0f, GetParam().endsInTheCall);
  int frames = 0;
  // The frame limit ends the loop if the ramp never arrives. The longest case, from 25, needs
  // about 1000 frames.
  while (gm->CylinderSpeed != 0.0f && frames < 2000) {
    // Still dying: the run flags hold until the very end.
    ASSERT_TRUE(gm->StartGame);
    ASSERT_TRUE(gm->Boost);
    ASSERT_TRUE(gm->Shield);
    Tick();
    ++frames;
    EXPECT_LE(last - gm->CylinderSpeed, 1.5f * kFrame * 1.0001f);
    EXPECT_GE(gm->CylinderSpeed, 0.0f);
    last = gm->CylinderSpeed;
  }
  EXPECT_EQ(gm->CylinderSpeed, 0.0f);
  // Starting from 10 takes 10 / 1.5 = 6.67 s. One frame of tolerance covers the step already taken
  // in the call.
  EXPECT_NEAR(Now() - t0, GetParam().from / 1.5, kFrame + kSlack);
  EXPECT_FALSE(gm->StartGame);
  EXPECT_FALSE(gm->Boost);
  EXPECT_FALSE(gm->Shield);
  EXPECT_TRUE(gm->Dead);
  // The routine has finished, yet the handle still refers to it. Testing the handle alone does not
  // tell whether the ramp is running.
  EXPECT_FALSE(world.RoutineRunning(gm->StopCylinder));
  EXPECT_TRUE(gm->StopCylinder);
  // Further frames must not push the speed below zero.
  Tick(10);
  EXPECT_EQ(gm->CylinderSpeed, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(FromSpeeds, StopRampTest,
                         ::testing::Values(RampCase{10, false},  // about 6.7 s
                                           RampCase{25, false},  // about 16.7 s, after a boost
                                           RampCase{0, true},    // one frame: the call's own
                                           RampCase{0.01f, true}));

TEST_F(RunFlowTest, RestartingTheStopRampContinuesFromTheCurrentSpeed) {
  gm->GameStart();
  gm->CylinderStopLerp();
  const engine::RoutineHandle first = gm->StopCylinder;
  Tick(59);
  const float mid = gm->CylinderSpeed;
  // One step in the call and 59 ticks make 60 steps of 0.025, so the speed is 10 - 1.5 = 8.5.
  EXPECT_NEAR(mid, 10 - 60 * 1.5f * kFrame, 1e-4f);
  gm->CylinderStopLerp();
  EXPECT_FALSE(world.RoutineRunning(first));
  Tick();
  // One ramp only: one step per frame, not two.
  EXPECT_NEAR(mid - gm->CylinderSpeed, 2 * 1.5f * kFrame, 1e-4f);
}

TEST_F(RunFlowTest, APausedRampHoldsItsSpeed) {
  gm->GameStart();
  gm->CylinderStopLerp();
  // Read after the call, so it already includes the first step. With game time standing still,
  // later steps subtract nothing.
  const float at = gm->CylinderSpeed;
  world.time.timeScale = 0;
  Tick(120);
  EXPECT_EQ(gm->CylinderSpeed, at);
  EXPECT_TRUE(gm->StartGame);
}

// The ramp and a respawn write the speed in the same frame at 3.0 s; the
// routine resumed later in the frame wins.
struct InterleaveCase {
  const char* name;
  bool rampFirst;        // started before the respawn
  bool planeStopsRamp;   // the plane's retry stops the ramp at 1 s
  float speedAfterHold;  // at the end of the frame in which the respawn ends
};

class InterleaveTest : public RunCoreFixture,
                       public ::testing::WithParamInterface<InterleaveCase> {};

TEST_P(InterleaveTest, TheLastWriterInAFrameWins) {
  const InterleaveCase c = GetParam();
  BuildAndStart();
  gm->GameStart();
  gm->Dead = true;
  const double t0 = Now();
  // Routines resume in the order in which they were started, so this order decides which one
  // writes last at 3.0 s.
  if (c.rampFirst) gm->CylinderStopLerp();
  gm->GameRestart();
  if (!c.rampFirst) gm->CylinderStopLerp();
  if (c.planeStopsRamp) {
    RunUntil(t0, 1.0);
    // Stops the ramp through its public handle at 1.0 s. From then on the respawn is the one
    // writer of the speed.
    gm->StopRoutine(gm->StopCylinder);
  }
  while (gm->Dead) Tick();
  ExpectOnDueFrame(Now() - t0, 3.0, "end of respawn");
  // If the ramp runs first, the respawn overwrites it with 10. If the ramp runs second, it takes
  // one step off that 10 and leaves 9.975.
  EXPECT_NEAR(gm->CylinderSpeed, c.speedAfterHold, 1e-5f) << c.name;
  const bool rampAlive = world.RoutineRunning(gm->StopCylinder);
  EXPECT_EQ(rampAlive, !c.planeStopsRamp) << c.name;
  Tick();
  // A ramp that is still alive steps down from whatever was written last, so 10 becomes 9.975 and
  // 9.975 becomes 9.95. The respawn does not cancel it.
  EXPECT_NEAR(gm->CylinderSpeed, rampAlive ? c.speedAfterHold - 1.5f * kFrame : 10.0f, 1e-4f)
      << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Orders, InterleaveTest,
    ::testing::Values(InterleaveCase{"ramp then respawn", true, false, 10.0f},
                      InterleaveCase{"respawn then ramp", false, false, 10.0f - 1.5f * kFrame},
                      InterleaveCase{"ramp stopped by the plane", true, true, 10.0f}),
    [](const auto& info) {
      // Spaces are not allowed in test names, so they become underscores.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(RunFlowTest, TheStartRampClimbsToTenAndStopsItselfThroughItsHandle) {
  gm->CylinderSpeed = 0;
  const double t0 = Now();
  // The caller stores the handle, because StartCylinderLerp just supplies the routine.
  gm->StartCylinder = gm->StartRoutine(gm->StartCylinderLerp());
  int frames = 0;
  // From 0 the climb takes 10 / 1.5 = 6.67 s, about 400 frames, well within the limit of 1000. The
  // exact comparison requires the last step to be cut to land on 10.
  while (gm->CylinderSpeed != 10.0f && frames < 1000) {
    Tick();
    ++frames;
  }
  EXPECT_EQ(gm->CylinderSpeed, 10.0f);
  EXPECT_NEAR(Now() - t0, 10 / 1.5, kFrame + kSlack);
  EXPECT_FALSE(world.RoutineRunning(gm->StartCylinder));
  // The speed must hold once the routine has ended, without climbing past 10.
  Tick(5);
  EXPECT_EQ(gm->CylinderSpeed, 10.0f);
}

}  // namespace
}  // namespace game
