#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "game/menus/PauseScript.h"

namespace game {
namespace {

using PauseScriptTest = MenusFixture;

TEST_F(PauseScriptTest, ThePauseButtonPausesAndTheResumeButtonResumes) {
  StartRun();
  Tap("PauseButton");
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_FALSE(Shown("PauseButton"));
  EXPECT_TRUE(Object("SFXSource").GetComponent<engine::AudioSource>()->Paused());
  Tap("ResumeButton");
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_TRUE(Shown("PauseButton"));
  EXPECT_FALSE(Object("SFXSource").GetComponent<engine::AudioSource>()->Paused());
}

// Leaving the app and coming back both pause: a player who returns finds
// the run waiting behind the pause panel, not a crashed plane.
TEST_F(PauseScriptTest, SwitchingAwayFromTheAppDuringARunShowsThePausePanel) {
  StartRun();
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused);
    world->AppPause(paused);
    EXPECT_EQ(TimeScale(), 0);
    Tick();
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_TRUE(Shown("ResumeButton"));
    EXPECT_FALSE(Shown("PauseButton"));
  }
  // And the back key takes it from there.
  Back();
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Shown("PausePanel"));
}

TEST_F(PauseScriptTest, SwitchingAwayFromTheMenuPausesNothing) {
  world->AppPause(true);
  world->AppPause(false);
  Tick();
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_TRUE(Shown("MenuPanel"));
}

}  // namespace
}  // namespace game
