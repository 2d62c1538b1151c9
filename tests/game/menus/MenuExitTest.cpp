/*
 * Presses the back key in the menu and in a run and checks what it toggles. In the menu it opens
 * and closes the quit panel and leaves time running. In a run it goes by the time scale: exactly 1
 * pauses, exactly 0 resumes, and other values are left alone.
 */
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "game/menus/MenuExit.h"

namespace game {
namespace {

using MenuExitTest = MenusFixture;

TEST_F(MenuExitTest, BackOnTheMenuOpensTheQuitPanelAndBackAgainClosesIt) {
  ASSERT_TRUE(Shown("MenuPanel"));
  EXPECT_FALSE(Shown("QuitPanel"));
  Back();
  EXPECT_TRUE(Shown("QuitPanel"));
  Back();
  EXPECT_FALSE(Shown("QuitPanel"));
  EXPECT_FALSE(app.quitRequested);
  // The menu's time never stopped.
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(MenuExitTest, TheQuitPanelsYesLeavesTheAppAndNoStays) {
  Back();
  // No comes first, because a quit request once recorded would spoil the check that staying
  // requests nothing.
  Tap("NoButton");
  EXPECT_FALSE(Shown("QuitPanel"));
  EXPECT_FALSE(app.quitRequested);
  Back();
  Tap("YesButton");
  EXPECT_TRUE(app.quitRequested);
}

TEST_F(MenuExitTest, BackInARunPausesAtOneAndResumesAtZero) {
  StartRun();
  ASSERT_TRUE(Shown("GamePanel"));
  ASSERT_EQ(TimeScale(), 1);
  Back();
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_TRUE(Shown("ResumeButton"));
  EXPECT_FALSE(Shown("PauseButton"));
  EXPECT_FALSE(Shown("QuitPanel"));  // the menu is not up, so no question
  EXPECT_TRUE(Logged("Pause", false));
  // The effects hold with the game.
  EXPECT_TRUE(Object("SFXSource").GetComponent<engine::AudioSource>()->Paused());

  // Paused time stands still: the score's world does not move.
  const double t = world->time.time;
  // Half a second of frames still runs while paused, but scaled by 0 they add nothing to the
  // world's time.
  Tick(30);
  EXPECT_EQ(world->time.time, t);

  Back();
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_FALSE(Shown("ResumeButton"));
  EXPECT_TRUE(Shown("PauseButton"));
  EXPECT_FALSE(Object("SFXSource").GetComponent<engine::AudioSource>()->Paused());
}

TEST_F(MenuExitTest, BackInARunDoesNothingWhenTimeIsNeitherOneNorZero) {
  StartRun();
  // 0.999 is there to show that the test for 1 is exact, with no tolerance for values close to it.
  for (float scale : {0.5f, 0.999f, 2.0f}) {
    SCOPED_TRACE(scale);
    world->time.timeScale = scale;
    Back();
    EXPECT_EQ(TimeScale(), scale);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_TRUE(Shown("PauseButton"));
  }
}

TEST_F(MenuExitTest, NoBackKeyNoChange) {
  StartRun();
  // Two seconds of flight, to show that the pause does not come up by itself.
  Tick(120);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Shown("PausePanel"));
}

}  // namespace
}  // namespace game
