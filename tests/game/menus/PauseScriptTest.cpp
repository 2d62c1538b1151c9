#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "game/core/GameManager.h"
#include "game/hits/PaperPlaneCollisionControl.h"
#include "game/player/PlaneMovement.h"
#include "game/menus/PauseScript.h"
#include "game/menus/UIManager.h"
#include "game/shop/SaveKeys.h"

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

// Home on the pause panel leaves the run for the menu as the game-over
// card's Home does: the game runs again, the sounds are let go, and the menu
// is up after the return's fade, with the in-run panel put away.
TEST_F(PauseScriptTest, HomeOnThePausePanelReturnsToTheMenu) {
  StartRun();
  GameManager* gm = refs.gameManager;
  gm->Score = 9;
  Tap("PauseButton");
  Tap("PauseHomeButton");
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_FALSE(Object("SFXSource").GetComponent<engine::AudioSource>()->Paused());
  EXPECT_FALSE(gm->StartGame);
  Tick(70);
  EXPECT_TRUE(gm->Demo);
  EXPECT_TRUE(Shown("MenuPanel"));
  EXPECT_FALSE(Shown("GamePanel"));
  EXPECT_FALSE(Shown("GameOverPanel")) << "leaving is no game over";
  EXPECT_EQ(gm->Score, 0);
  // And the next run starts as any other.
  StartRun();
  EXPECT_TRUE(gm->StartGame);
  EXPECT_TRUE(Shown("PauseButton"));
}

// A pause in a retry's respawn, then Home: the plane's respawn ends with the
// run flow's, or it went on in the menu (the tower stopped there, the plane
// shown and falling out of the view, the next run starting with it unseen).
TEST_F(PauseScriptTest, HomeDuringARespawnEndsThePlanesRespawnToo) {
  StartRun();
  GameManager* gm = refs.gameManager;
  gm->CylinderSpeed = 10;
  world->FindComponent<PaperPlaneCollisionControl>()->CallStopCylinder();
  Tick(30);
  Tap("RetryButton");
  Tick(42);  // the run panel back, the respawn not yet at its first second
  Tap("PauseButton");
  Tap("PauseHomeButton");
  Tick(60 * 5);
  ASSERT_TRUE(gm->Demo);
  EXPECT_EQ(gm->CylinderSpeed, 10) << "the menu's tower slides";
  auto* pm = world->FindComponent<PlaneMovement>();
  ASSERT_NE(pm, nullptr);
  EXPECT_NEAR(pm->Object().LocalPosition().y, 0, 1) << "the plane hovers where Home put it";
}

// The pause panel's switches are the menu's: one flag, one stored key, one
// mixer, and both pairs of icons show the same state.
TEST_F(PauseScriptTest, ThePauseSwitchesAreTheMenusSettings) {
  UIManager* ui = world->FindComponent<UIManager>();
  ASSERT_NE(ui, nullptr);
  StartRun();
  Tap("PauseButton");
  Tap("PauseAudioButton");
  Tap("PauseVibrationButton");
  EXPECT_FALSE(refs.gameManager->AudioStatus);
  EXPECT_FALSE(refs.gameManager->Vibrate);
  EXPECT_EQ(store.GetInt(SaveKeys::kAudioStatus.name, 1), 0);
  EXPECT_EQ(store.GetInt(SaveKeys::kVibration.name, 1), 0);
  EXPECT_EQ(world->Find("PauseAudioImage")->GetComponent<engine::Image>()->sprite, ui->AudioOff);
  EXPECT_EQ(ui->AudioImage->sprite, ui->AudioOff);
  EXPECT_EQ(ui->PauseVibrationImage->sprite, ui->VibrationOff);
  EXPECT_EQ(ui->VibrationImage->sprite, ui->VibrationOff);
  EXPECT_EQ(ui->PauseAudioImage->Object().LocalScale(), ui->AudioImage->Object().LocalScale());
  EXPECT_EQ(TimeScale(), 0) << "a switch leaves the game paused";

  // Back on from the menu: the pause panel's icons follow.
  Tap("ResumeButton");
  refs.gameManager->GameStop();
  Tick(70);
  Tap("AudioButton");
  EXPECT_TRUE(refs.gameManager->AudioStatus);
  EXPECT_EQ(ui->PauseAudioImage->sprite, ui->AudioOn);
}

// A stored "off" shows on the pause panel's switch from the first frame.
TEST_F(PauseScriptTest, ThePauseSwitchesStartFromTheStoredState) {
  store.SetInt(SaveKeys::kAudioStatus.name, 0);
  store.SetInt(SaveKeys::kVibration.name, 0);
  std::string error;
  auto config = LoadConfig(DefaultConfigPath(), error);
  ASSERT_TRUE(config) << error;
  Launch(*config);
  UIManager* ui = world->FindComponent<UIManager>();
  EXPECT_EQ(ui->PauseAudioImage->sprite, ui->AudioOff);
  EXPECT_EQ(ui->PauseVibrationImage->sprite, ui->VibrationOff);
}

}  // namespace
}  // namespace game
