/*
 * Checks that a switch shows its on/off state by knob place and sprite, and that it follows the
 * bool it points at. The fixture builds two switches over one shared flag; a test changes that
 * flag directly or through a click handler, ticks the world, then reads sprites and screen
 * rectangles. The tick matters, as the look is compared only after a frame has passed since the
 * change. A second fixture repeats the idea on the menu's own buttons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/menus/SettingsFixture.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/ui/UIKit.h"

namespace game {
namespace {

// A canvas of the reference size with two switches of one flag on it.
class SwitchTest : public ::testing::Test {
 protected:
  engine::World world;
  // Both switches get this address, so writing it is enough to change what they show after a tick.
  bool flag = true;
  Switch first{}, second{};

  void SetUp() override {
    world.BeginBuild();
    engine::GameObject& c = world.CreateObject("Canvas");
    c.AddComponent<engine::Canvas>().referenceResolution = engine::Vec2(1080, 1920);
    world.GetInput().SetScreenSize(engine::Vec2(1080, 1920));
    const UIRect rect{.size = engine::Vec2(150)};
    first = MakeSwitch(world, "FirstButton", "FirstImage", c, rect, &flag, "On", "Off");
    second = MakeSwitch(world, "SecondButton", "SecondImage", c,
                        {.position = engine::Vec2(300, 0), .size = engine::Vec2(150)}, &flag, "On",
                        "Off");
    world.EndBuild();
    // The first test reads sprites and rectangles straight after set-up, so one frame must have
    // run by then.
    world.Tick(1.0f / 60);
  }

  // Where the knob's centre lies along its track, 0 at the left end, 1 at the right.
  static float KnobAlong(const Switch& s) {
    const engine::Rect track = s.look->Track->ScreenRect();
    const engine::Rect knob = s.look->Knob->ScreenRect();
    // A ratio, so it does not depend on the canvas scale: a track from 100 to 200 with the knob
    // centred at 180 gives 0.8.
    return (knob.Center().x - track.min.x) / track.Size().x;
  }
};

TEST_F(SwitchTest, OnAndOffDifferInPlaceAndShapeNotOnlyInColour) {
  // The limits 0.7 and 0.3 leave a gap, so a knob resting mid-track at 0.5 fails in both states.
  EXPECT_GT(KnobAlong(first), 0.7f);
  EXPECT_EQ(first.look->Knob->sprite, "Circle");
  EXPECT_EQ(first.look->Track->sprite, "");  // a filled track
  EXPECT_EQ(first.icon->sprite, "On");

  flag = false;
  world.Tick(1.0f / 60);
  EXPECT_LT(KnobAlong(first), 0.3f);
  EXPECT_EQ(first.look->Knob->sprite, "Ring");
  EXPECT_EQ(first.look->Track->sprite, "Box");  // an empty frame
  EXPECT_EQ(first.icon->sprite, "Off");
  // The knob stays inside its track at either end.
  for (bool on : {false, true}) {
    flag = on;
    world.Tick(1.0f / 60);
    const engine::Rect track = first.look->Track->ScreenRect();
    const engine::Rect knob = first.look->Knob->ScreenRect();
    EXPECT_GE(knob.min.x, track.min.x) << on;
    EXPECT_LE(knob.max.x, track.max.x) << on;
    EXPECT_GE(knob.min.y, track.min.y) << on;
    EXPECT_LE(knob.max.y, track.max.y) << on;
  }
}

TEST_F(SwitchTest, TwoSwitchesOfOneFlagNeverDisagree) {
  // The handler flips only the flag and tells neither switch, so agreement has to come from both
  // reading it. Starting at true, three handled taps give false, true, false.
  first.button->onClick.push_back([this] { flag = !flag; });
  for (int press = 0; press < 3; ++press) {
    world.GetInput().QueueTap(first.button->Object().Id());
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60);
    EXPECT_EQ(first.look->Shown, flag) << press;
    EXPECT_EQ(second.look->Shown, flag) << press;
    EXPECT_EQ(second.icon->sprite, flag ? "On" : "Off") << press;
  }
}

TEST_F(SwitchTest, TheIconAndTrackTakeNoTapsSoTheWholeButtonAnswers) {
  EXPECT_FALSE(first.icon->raycastTarget);
  EXPECT_FALSE(first.look->Track->raycastTarget);
  EXPECT_FALSE(first.look->Knob->raycastTarget);
  EXPECT_TRUE(first.button->raycastTarget);
}

// The menu's four switches show their setting, and a tap moves the knob.
using MenuSwitchTest = SettingsFixture;

TEST_F(MenuSwitchTest, EachMenuSwitchShowsItsSettingAndFlipsOnATap) {
  struct Case {
    const char* button;
    bool freshInstall;
  };
  // Each round launches again and taps a different button, so an earlier round's flip cannot upset
  // the starting value expected here.
  for (const Case& c : {Case{"AudioButton", true}, Case{"VibrationButton", true},
                        Case{"PatternsButton", false}, Case{"ContrastButton", false}}) {
    Launch();
    engine::GameObject* o = world->Find(c.button);
    ASSERT_NE(o, nullptr) << c.button;
    const SwitchLook* look = o->GetComponent<SwitchLook>();
    ASSERT_NE(look, nullptr) << c.button;
    EXPECT_EQ(look->Shown, c.freshInstall) << c.button;
    Tap(c.button);
    Tick();
    EXPECT_EQ(look->Shown, !c.freshInstall) << c.button;
    EXPECT_EQ(look->Knob->sprite, c.freshInstall ? "Ring" : "Circle") << c.button;
    // A struck-out colour-blind icon read as "broken": the icon stays whole.
    if (std::string(c.button) == "PatternsButton" || std::string(c.button) == "ContrastButton") {
      EXPECT_EQ(look->Icon->sprite.find("Off"), std::string::npos) << c.button;
    }
  }
}

}  // namespace
}  // namespace game
