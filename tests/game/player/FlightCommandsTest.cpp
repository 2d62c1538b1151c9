#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "FlightFixture.h"
#include "game/player/Autopilot.h"
#include "game/player/FlightCommands.h"

namespace game {
namespace {

// Records whether the plane was climbing in each frame.
class FlyProbe final : public engine::Component {
  SKY_COMPONENT(FlyProbe)
 public:
  PlaneMovement* plane = nullptr;
  std::vector<bool> frames;
  void OnFrame() override { frames.push_back(plane->Fly); }
};

class FlightCommandsTest : public FlightFixture {
 protected:
  std::unique_ptr<engine::Console> console;
  std::ostringstream out;
  FlyProbe* probe = nullptr;

  void SetUp() override {
    FlightFixture::SetUp();
    BuildFlight();
    console = std::make_unique<engine::Console>(world, 60);
    ASSERT_TRUE(RegisterFlightCommands(*console));
    ASSERT_EQ(console->Execute("tap PlayButton", out), "");
    console->RunFrames(2);
    probe = &world.CreateObject("Probe").AddComponent<FlyProbe>();
    probe->plane = pm;
    console->RunFrames(1);
    probe->frames.clear();
  }
};

TEST_F(FlightCommandsTest, TouchHoldsTheTouchForNFramesThenReleasesIt) {
  ASSERT_EQ(console->Execute("touch 10", out), "");
  console->RunFrames(3);
  const std::vector<bool> expected = {true, true, true, true,  true,  true, true,
                                      true, true, true, false, false, false};
  EXPECT_EQ(probe->frames, expected);
  EXPECT_FALSE(scene.touchControl->Held());
  EXPECT_EQ(out.str(), "");
}

TEST_F(FlightCommandsTest, TouchZeroPressesAndReleasesWithinOneFrame) {
  PaperBody().velocity.y = -5;
  ASSERT_EQ(console->Execute("touch 0", out), "");
  console->RunFrames(1);
  EXPECT_EQ(probe->frames, std::vector<bool>{false});
  EXPECT_FALSE(scene.touchControl->Held());
  // The press stopped the fall and the release floated it up, in that frame.
  EXPECT_GT(PaperBody().velocity.y, 0);
}

TEST_F(FlightCommandsTest, BadCountsAreRefusedWithTheUsage) {
  for (const char* line :
       {"touch", "touch -1", "touch x", "touch 3 4", "touch 1.5", "touch 99999999999"})
    EXPECT_EQ(console->Execute(line, out).rfind("usage: touch N", 0), 0u) << line;
  console->RunFrames(1);
  EXPECT_EQ(probe->frames, std::vector<bool>{false});
  EXPECT_FALSE(RegisterFlightCommands(*console));  // the name is taken now
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(FlightCommandsTest, AutopilotOnFliesThePlaneThroughTheTouchAndOffLetsGo) {
  EXPECT_EQ(world.Find("Autopilot"), nullptr);  // no scene carries the pilot
  ASSERT_EQ(console->Execute("autopilot on", out), "");
  console->RunFrames(240);
  engine::GameObject* o = world.Find("Autopilot");
  ASSERT_NE(o, nullptr);
  auto* pilot = o->GetComponent<Autopilot>();
  ASSERT_NE(pilot, nullptr);
  EXPECT_GT(pilot->Plans, 0);
  EXPECT_GT(pilot->Flown, 3.5f);
  // It pressed and it let go: the plane climbed in some frames and not in others.
  int climbing = 0;
  for (bool f : probe->frames) climbing += f;
  EXPECT_GT(climbing, 0);
  EXPECT_LT(climbing, int(probe->frames.size()));

  ASSERT_EQ(console->Execute("autopilot off", out), "");
  console->RunFrames(2);
  EXPECT_FALSE(pilot->Enabled());
  EXPECT_FALSE(scene.touchControl->Held());
  EXPECT_FALSE(pm->Fly);
  EXPECT_EQ(out.str(), "");
}

TEST_F(FlightCommandsTest, AutopilotNeedsOnOrOff) {
  for (const char* bad : {"autopilot", "autopilot yes", "autopilot on off"})
    EXPECT_EQ(console->Execute(bad, out), "usage: autopilot on|off") << bad;
  // Off before it was ever on is fine and makes nothing.
  EXPECT_EQ(console->Execute("autopilot off", out), "");
  EXPECT_EQ(world.Find("Autopilot"), nullptr);
}

}  // namespace
}  // namespace game
