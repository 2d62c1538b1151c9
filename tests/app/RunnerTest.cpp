// The runner's frame order, driven by a front end of the test's own: uneven
// real frame times still tick the world on the fixed step, exactly as the
// console's headless frames do; a move to another session happens between two
// ticks and its cameras get the front end's shape before the frame is drawn;
// a warm frame allocates nothing; a script's lines run between frames.
#include "app/Runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Render.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RecordingDevices.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "support/AllocCounter.h"
#include "support/TestDoubles.h"
#include "support/TestFolder.h"

namespace app {
namespace {

constexpr double kStep = 1.0 / 60;

TEST(FixedSteps, RoundsTheDebtToTheNearestStepAndDropsItAfterAStall) {
  struct Case {
    const char* what;
    std::vector<double> frames;  // real frame times, in steps
    std::vector<int> steps;      // the ticks each frame owes
  };
  const Case cases[] = {
      {"a steady display's jitter ticks once a frame", {0.97, 1.04, 0.99, 1.02}, {1, 1, 1, 1}},
      {"a frame twice as long ticks twice", {1, 2, 1}, {1, 2, 1}},
      {"half-length frames tick every other frame", {0.5, 0.5, 0.5, 0.5}, {1, 0, 1, 0}},
      {"a stall catches up at most six steps, then starts afresh", {10, 1.4, 1}, {6, 1, 1}},
      {"no time, no tick", {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    FixedSteps steps;
    std::vector<int> got;
    for (double f : c.frames) got.push_back(steps.Take(f * kStep, kStep));
    EXPECT_EQ(got, c.steps) << c.what;
  }
}

// A front end with nothing of its own: the frame times it is given, one
// fixed size, and a count of what the runner asked of it. It allocates
// nothing per frame.
class FakeFrontEnd final : public FrontEnd {
 public:
  std::vector<double> frameSteps{1};  // the frames' real times, in steps, cycled
  FrameSize size{300, 600};
  int polls = 0, pumps = 0, presents = 0, measured = 0, paces = 0;
  int64_t ticksAtPresent = -1;
  game::SessionKind sessionAtPresent = game::SessionKind::None;
  game::SessionHost* host = nullptr;

  bool PollInput(engine::World&) override {
    ++polls;
    return true;
  }
  double Now() override {
    // Called at a frame's start and end: time moves on at the start only.
    if (++nowCalls_ % 2 == 1) {
      now_ += frameSteps[next_] * kStep;
      next_ = (next_ + 1) % frameSteps.size();
    }
    return now_;
  }
  double Step() override { return kStep; }
  FrameSize Sizes() override { return size; }
  void Pump() override { ++pumps; }
  void Present(const engine::World& world, FrameSize) override {
    ++presents;
    ticksAtPresent = world.time.frameCount;
    if (host) sessionAtPresent = host->Current();
  }
  void Measured(const FrameTiming& t) override {
    ++measured;
    EXPECT_EQ(t.number, presents);
  }
  void Pace(const FrameTiming&) override { ++paces; }

 private:
  double now_ = 0;
  int nowCalls_ = 0;
  size_t next_ = 0;
};

// Where every live object is, to the last bit: two worlds ticked alike agree.
std::string Positions(const engine::World& world) {
  std::string out;
  char buf[96];
  for (const auto& o : world.Objects()) {
    if (!o->IsLive()) continue;
    const engine::Vec3 p = o->Position();
    std::snprintf(buf, sizeof buf, "%s %a %a %a\n", o->Name().c_str(), p.x, p.y, p.z);
    out += buf;
  }
  return out;
}

class RunnerTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    std::string error;
    config = game::LoadConfig(game::DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    folder = skyfold_test::TestFolder("skyfold-runner-");
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A runner on recording devices and a memory store, its first session built.
  // Without recording devices (their records grow) when silent.
  std::unique_ptr<Runner> Make(bool silent = false) {
    engine::Random::Seed(5);
    auto runner = std::make_unique<Runner>(Devices{.settings = &store,
                                                   .clock = &clock,
                                                   .audio = silent ? nullptr : &audio,
                                                   .haptics = silent ? nullptr : &haptics,
                                                   .links = silent ? nullptr : &links,
                                                   .dataFolder = folder.string()},
                                           *config, 60);
    runner->Start();
    return runner;
  }

  std::optional<game::Config> config;
  std::filesystem::path folder;
  engine::MemorySettingsStore store;
  engine::FixedClock clock;
  engine::RecordingAudioDevice audio;
  engine::RecordingHaptics haptics;
  engine::RecordingLinks links;
};

TEST_F(RunnerTest, UnevenFrameTimesTickTheWorldAsTheHeadlessFramesDo) {
  constexpr int kTicks = 600;
  std::string headless;
  {
    std::unique_ptr<Runner> runner = Make();
    runner->ApplySize({300, 600});
    runner->GetConsole().RunFrames(kTicks);
    ASSERT_EQ(runner->GetWorld().time.frameCount, kTicks);
    headless = Positions(runner->GetWorld());
  }
  std::unique_ptr<Runner> runner = Make();
  FakeFrontEnd front;
  // Sums to 10 steps every 7 frames; a long one and a short one among them.
  front.frameSteps = {0.6, 1.5, 2.3, 0.4, 1, 0.2, 4};
  int64_t frames = 0;
  while (runner->GetWorld().time.frameCount < kTicks) {
    ASSERT_TRUE(runner->Frame(front));
    ++frames;
  }
  EXPECT_EQ(runner->GetWorld().time.frameCount, kTicks) << "a frame ticked past the sum";
  EXPECT_LT(frames, kTicks) << "some frames ticked more than once";
  EXPECT_EQ(Positions(runner->GetWorld()), headless);
  // Every frame went through each of the front end's parts once.
  EXPECT_EQ(front.polls, frames);
  EXPECT_EQ(front.pumps, frames);
  EXPECT_EQ(front.presents, frames);
  EXPECT_EQ(front.measured, frames);
  EXPECT_EQ(front.paces, frames);
  EXPECT_EQ(runner->FramesDrawn(), frames);
  EXPECT_EQ(front.ticksAtPresent, kTicks) << "the frame was drawn before its ticks";
}

TEST_F(RunnerTest, ASessionMoveHappensBetweenTicksAndTheNewCamerasTakeTheFrontEndsShape) {
  std::unique_ptr<Runner> runner = Make();
  FakeFrontEnd front;
  front.host = &runner->Sessions();
  front.size = {300, 600};
  ASSERT_TRUE(runner->Frame(front));
  ASSERT_EQ(runner->Sessions().Current(), game::SessionKind::Ordinary);
  game::SessionHost::Request(game::SessionKind::Daily);
  front.frameSteps = {3};  // three ticks: the move comes after the first
  ASSERT_TRUE(runner->Frame(front));
  EXPECT_EQ(front.sessionAtPresent, game::SessionKind::Daily) << "the old session was drawn";
  const engine::World& world = runner->GetWorld();
  EXPECT_EQ(world.time.frameCount, 2) << "the new world ran the ticks after the move";
  ASSERT_FALSE(world.cameras.empty());
  for (const engine::Camera* camera : world.cameras) EXPECT_FLOAT_EQ(camera->aspect, 0.5f);
  EXPECT_FLOAT_EQ(runner->GetWorld().GetInput().ScreenSize().x, 300);
}

TEST_F(RunnerTest, AWarmFrameAllocatesNothing) {
  std::unique_ptr<Runner> runner = Make(/*silent=*/true);
  FakeFrontEnd front;
  front.frameSteps = {0.6, 1.5, 2.3, 0.4, 1};
  // The attract flight earns its first achievements early on, a new record
  // (and an allocation) each: the counted stretch starts after them.
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(runner->Frame(front));
  const long before = alloc::Allocations();
  for (int i = 0; i < 2000; ++i) runner->Frame(front);
  EXPECT_EQ(alloc::Allocations() - before, 0);
  EXPECT_EQ(front.presents, 5000);
}

TEST_F(RunnerTest, AScriptRunsBetweenFramesAndItsEndOrItsErrorEndsTheRun) {
  struct Case {
    const char* script;
    int64_t framesDrawn;
    int status;
  };
  const Case cases[] = {
      {"frames 3\n", 3, engine::Console::kExitOk},
      {"frames 2\nset GameManager.Score 4\nframes 1\n", 3, engine::Console::kExitOk},
      {"# nothing but a comment\n", 0, engine::Console::kExitOk},
      {"frames 2\nnonsense\nframes 5\n", 2, engine::Console::kExitError},
      {"frames 1\nquit\nframes 5\n", 1, engine::Console::kExitOk},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Runner> runner = Make();
    std::istringstream in(c.script);
    runner->PlayScript(in);
    FakeFrontEnd front;
    EXPECT_EQ(runner->Run(front), c.status) << c.script;
    EXPECT_EQ(runner->FramesDrawn(), c.framesDrawn) << c.script;
  }
}

}  // namespace
}  // namespace app
