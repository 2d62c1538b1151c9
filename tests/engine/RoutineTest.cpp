/*
 * Tests coroutine routines and timed repeats, both of which are started on a component and
 * advanced by World::Tick. Runner and Repeater only record what happened, so each test starts
 * something, ticks a number of frames and compares the record. A routine runs up to its first
 * co_await inside StartRoutine, then resumes from later ticks until it finishes, is stopped, or
 * its owner's object is deactivated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/FramePool.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

// Notes a number and the world time at each point its coroutines reach, in two lists that grow
// together.
class Runner final : public Component {
  SKY_COMPONENT(Runner)
 public:
  std::vector<int> steps;
  std::vector<double> times;
  RoutineHandle held;

  // Counted from the start, the marks fall at 0, 0.5, 1 and 3 seconds.
  Routine Timeline() {
    Mark(0);
    co_await Wait(0.5f);
    Mark(1);
    co_await Wait(0.5f);
    Mark(2);
    co_await Wait(2.0f);
    Mark(3);
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Mark(i);
      co_await NextFrame();
    }
  }
  Routine StopsItself() {
    Mark(0);
    // The first step runs before StartRoutine has returned, when held is still empty. Waiting one
    // frame gives the caller time to store the handle.
    co_await NextFrame();
    Mark(1);
    // Stopping from inside does not cut the running code short; the routine ends at the next
    // co_await and is not resumed.
    StopRoutine(held);
    co_await NextFrame();
    Mark(2);  // never reached
  }
  Routine Forever() {
    for (;;) {
      Mark(int(steps.size()));
      co_await Wait(0.1f);
    }
  }
  void Mark(int s) {
    steps.push_back(s);
    times.push_back(GetWorld().time.time);
  }
};

struct Fixture : ::testing::Test {
  World w;
  Runner* r = nullptr;
  void SetUp() override { r = &w.CreateObject("R").AddComponent<Runner>(); }
  void Run(float seconds) {
    // Rounds to the nearest whole frame, so 0.25 s becomes 15 frames and float error can't lose
    // one.
    const int n = int(seconds * 60 + 0.5f);
    for (int i = 0; i < n; ++i) w.Tick(kFrame);
  }
};

TEST_F(Fixture, FirstStepRunsInsideTheStart) {
  auto h = r->StartRoutine(r->Timeline());
  EXPECT_TRUE(h);
  EXPECT_EQ(r->steps, (std::vector<int>{0}));
}

TEST_F(Fixture, WaitsResumeAtTheFirstFrameTheirTimeHasPassed) {
  w.Tick(kFrame);  // start at a frame boundary, as components do
  r->StartRoutine(r->Timeline());
  Run(3.5f);
  ASSERT_EQ(r->steps, (std::vector<int>{0, 1, 2, 3}));
  const double t0 = r->times[0];
  EXPECT_NEAR(r->times[1] - t0, 0.5, kFrame + 1e-6);
  // The bounds are measured from the start and not from the previous mark, so three waits together
  // may be at most one frame late.
  EXPECT_NEAR(r->times[2] - t0, 1.0, kFrame + 1e-6);
  EXPECT_NEAR(r->times[3] - t0, 3.0, kFrame + 1e-6);
  EXPECT_GE(r->times[3] - t0, 3.0 - 1e-6) << "never early";
}

TEST_F(Fixture, WaitsUseScaledTime) {
  r->StartRoutine(r->Timeline());
  // The first mark is already recorded, since it was made inside StartRoutine before time stopped.
  w.time.timeScale = 0;
  Run(5);
  EXPECT_EQ(r->steps.size(), 1u) << "paused: no scaled time passes";
  w.time.timeScale = 1;
  // 0.6 s of scaled time passes the first wait of 0.5 s but not the second.
  Run(0.6f);
  EXPECT_EQ(r->steps.size(), 2u);
}

TEST_F(Fixture, NextFrameResumesOncePerFrame) {
  r->StartRoutine(r->Frames(4));
  w.Tick(kFrame);
  w.Tick(kFrame);
  // One mark comes from the start and one from each of the two ticks.
  EXPECT_EQ(r->steps, (std::vector<int>{0, 1, 2}));
}

TEST_F(Fixture, StopEndsTheRoutineAndIgnoresEndedOnes) {
  auto h = r->StartRoutine(r->Timeline());
  r->StopRoutine(h);
  Run(4);
  EXPECT_EQ(r->steps.size(), 1u);
  // A handle that tests true therefore does not mean that the routine is still running.
  EXPECT_TRUE(h) << "a handle holds its routine once assigned";
  r->StopRoutine(h);  // ended: nothing happens
  r->StopRoutine(RoutineHandle{});
  EXPECT_EQ(w.RoutineCount(), 0u);
}

TEST_F(Fixture, ARoutineCanStopItselfThroughItsHandle) {
  r->held = r->StartRoutine(r->StopsItself());
  Run(0.2f);
  EXPECT_EQ(r->steps, (std::vector<int>{0, 1}));
  EXPECT_EQ(w.RoutineCount(), 0u);
}

TEST_F(Fixture, DeactivatingTheOwnerEndsItsRoutinesForGood) {
  r->StartRoutine(r->Forever());
  Run(0.25f);
  const size_t before = r->steps.size();
  r->Object().SetActive(false);
  // Activating the object again must not revive the routine, so the count stays where it was.
  r->Object().SetActive(true);
  Run(1);
  EXPECT_EQ(r->steps.size(), before);
  EXPECT_EQ(w.RoutineCount(), 0u);
}

TEST_F(Fixture, DisablingOnlyTheComponentKeepsItsRoutines) {
  r->StartRoutine(r->Forever());
  r->SetEnabled(false);
  Run(0.5f);
  // At one mark per 0.1 s, half a second gives more than three only if the routine kept running.
  EXPECT_GT(r->steps.size(), 3u);
}

TEST_F(Fixture, ARoutineStartedOnAnotherComponentBelongsToIt) {
  auto& other = w.CreateObject("Other").AddComponent<Runner>();
  // The coroutine still works on r's members, so r has to stay alive although the owner decides
  // when the routine ends.
  other.StartRoutine(r->Forever());  // r's coroutine, owned by `other`
  Run(0.25f);
  r->Object().SetActive(false);
  const size_t before = r->steps.size();
  Run(0.5f);
  EXPECT_GT(r->steps.size(), before) << "r's object going away does not end it";
  other.Object().SetActive(false);
  const size_t after = r->steps.size();
  Run(0.5f);
  EXPECT_EQ(r->steps.size(), after);
}

TEST_F(Fixture, StartingOnAnInactiveObjectIsRefusedWithAnErrorLine) {
  Log::Clear();
  Log::SetEcho(false);
  r->Object().SetActive(false);
  auto h = r->StartRoutine(r->Timeline());
  EXPECT_FALSE(h);
  // The refusal comes before the first step, so not even the opening mark is made.
  EXPECT_TRUE(r->steps.empty());
  EXPECT_TRUE(Log::HasErrors());
  Log::SetEcho(true);
  Log::Clear();
}

TEST_F(Fixture, FramesComeFromThePoolOnceWarm) {
  r->StartRoutine(r->Timeline());
  // Four seconds is longer than the whole timeline, so the first routine has ended and given its
  // frame back before the baseline is read.
  Run(4);
  const size_t outstanding = FramePool::Outstanding();
  r->StartRoutine(r->Timeline());
  EXPECT_EQ(FramePool::Outstanding(), outstanding + 1);
  Run(4);
  // The finished routine returns its frame; a higher count here would be a leak.
  EXPECT_EQ(FramePool::Outstanding(), outstanding);
}

class Repeater final : public Component {
  SKY_COMPONENT(Repeater)
 public:
  int calls = 0;
  // With -1 the repeat is never cancelled from inside, because calls is at least 1 when compared.
  int cancelAfter = -1;
  void Tick() {
    ++calls;
    // Cancels while the repeat is being called, so the world must cope with its list changing at
    // that moment.
    if (calls == cancelAfter) CancelRepeats();
  }
  void OnDisable() override { CancelRepeats(); }
};

TEST(Repeat, CallsAtOnceThenCatchesUpEveryPeriod) {
  World w;
  auto& r = w.CreateObject("R").AddComponent<Repeater>();
  w.Tick(kFrame);
  r.Repeat(&Repeater::Tick, 0.01f);
  EXPECT_EQ(r.calls, 1);
  for (int i = 0; i < 60; ++i) w.Tick(kFrame);
  // One call at once plus 1 / 0.01 = 100 later ones. The tolerance of one allows for rounding at
  // the last frame.
  EXPECT_NEAR(r.calls, 101, 1) << "a period shorter than the frame runs more than once a frame";
}

TEST(Repeat, CancelEndsAllOfAComponentsRepeats) {
  World w;
  auto& r = w.CreateObject("R").AddComponent<Repeater>();
  r.cancelAfter = 3;
  r.Repeat(&Repeater::Tick, 0.1f);
  for (int i = 0; i < 120; ++i) w.Tick(kFrame);
  // Two seconds would otherwise give about 21 calls.
  EXPECT_EQ(r.calls, 3);
}

TEST(Repeat, DisablingCancelsWhenTheComponentSaysSo) {
  World w;
  auto& r = w.CreateObject("R").AddComponent<Repeater>();
  r.Repeat(&Repeater::Tick, 0.1f);
  r.Object().SetActive(false);
  r.Object().SetActive(true);
  for (int i = 0; i < 60; ++i) w.Tick(kFrame);
  // Only the immediate call counts; coming back to life does not restart the repeat.
  EXPECT_EQ(r.calls, 1);
}

TEST(Repeat, RepeatCountOfCountsOnlyTheComponentsLiveRepeats) {
  World w;
  auto& a = w.CreateObject("A").AddComponent<Repeater>();
  auto& b = w.CreateObject("B").AddComponent<Repeater>();
  a.Repeat(&Repeater::Tick, 0.1f);
  a.Repeat(&Repeater::Tick, 0.1f);
  b.Repeat(&Repeater::Tick, 0.1f);
  // Repeating the same method twice makes two separate repeats.
  EXPECT_EQ(w.RepeatCountOf(a), 2u);
  EXPECT_EQ(w.RepeatCountOf(b), 1u);
  a.CancelRepeats();
  EXPECT_EQ(w.RepeatCountOf(a), 0u);  // at once, before the list is swept
  EXPECT_EQ(w.RepeatCountOf(b), 1u);
}

}  // namespace
}  // namespace engine
