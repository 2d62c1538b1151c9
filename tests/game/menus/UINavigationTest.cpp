/*
 * Presses the back key in the menu, in a run and in the shop, and checks that one press takes one
 * step: it closes what is on top, asks to quit from the bare menu, pauses or resumes a run, or
 * steps back through the shop. The menu and run tests work on the whole scene. The shop tests use
 * a fixture of their own, which launches the scene and opens the shop before each test. There a
 * press is queued and then one frame is run, so the checks see the state after the key was
 * handled.
 */
#include "game/menus/UINavigation.h"

#include <gtest/gtest.h>

#include "../shop/ShopFixture.h"
#include "MenusFixture.h"
#include "engine/Audio.h"
#include "game/menus/MenuExit.h"

namespace game {
namespace {

// ---- the menu and the run, on the whole scene ----

using UINavigationTest = MenusFixture;

// MenuExit stays in the scene but switched off, because two enabled components would both answer
// the same press.
TEST_F(UINavigationTest, TheSceneAnswersTheBackKeyWithUINavigationAlone) {
  ASSERT_NE(world->FindComponent<UINavigation>(), nullptr);
  const MenuExit* exit = world->FindComponent<MenuExit>();
  ASSERT_NE(exit, nullptr) << "kept for the console";
  EXPECT_FALSE(exit->Enabled());
}

// The time scale stays at 1 because the quit panel is not a pause, and showing it must not request
// the quit; that takes the Yes button.
TEST_F(UINavigationTest, BackOnTheMenuOpensTheQuitPanelAndBackAgainClosesIt) {
  Back();
  EXPECT_TRUE(Shown("QuitPanel"));
  Back();
  EXPECT_FALSE(Shown("QuitPanel"));
  EXPECT_TRUE(Shown("MenuPanel"));
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(app.quitRequested);
}

// The menu stays visible under an overlay; back must close the overlay (as
// every phone app does), not ask to quit over it. The leaderboard and the
// achievements read the key themselves (ServicesSceneTest).
struct OverlayCase {
  const char* opener;
  const char* panel;
};

// Each case pairs the button that opens an overlay with the panel that the first press must close.
class UINavigationOverlayTest : public MenusFixture,
                                public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(UINavigationOverlayTest, BackClosesTheOverlayOnTopAndOnlyThenAsksToQuit) {
  Tap(GetParam().opener);
  ASSERT_TRUE(Shown(GetParam().panel));
  Back();
  EXPECT_FALSE(Shown(GetParam().panel));
  EXPECT_FALSE(Shown("QuitPanel"));
  EXPECT_TRUE(Shown("MenuPanel"));
  Back();
  EXPECT_TRUE(Shown("QuitPanel")) << "with nothing over the menu, back asks to quit";
  EXPECT_FALSE(app.quitRequested);
}

// The panel name becomes part of the test name, so a further case needs a panel of its own: names
// within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Overlays, UINavigationOverlayTest,
                         ::testing::Values(OverlayCase{"HelpButton", "HelpPanel"},
                                           OverlayCase{"CreditsButton", "CreditsPanel"}),
                         [](const auto& info) { return std::string(info.param.panel); });

// Two taps on Next leave the first image behind. Closing has to rewind the pages too, or the next
// opening would start where the player stopped.
TEST_F(UINavigationTest, BackOnTheHelpRewindsItAsItsCloseButtonDoes) {
  Tap("HelpButton");
  Tap("NextButton");
  Tap("NextButton");
  ASSERT_FALSE(Shown("HelpImage0"));
  Back();
  EXPECT_FALSE(Shown("HelpPanel"));
  Tap("HelpButton");
  EXPECT_TRUE(Shown("HelpImage0"));
  EXPECT_FALSE(Shown("HelpImage2"));
}

// The music is asserted to be playing first; otherwise the last check would also hold if Yes never
// stopped it.
TEST_F(UINavigationTest, YesStopsTheMusicAndLeaves) {
  auto* music = Object("MusicSource").GetComponent<engine::AudioSource>();
  ASSERT_TRUE(music->IsPlaying());
  Back();
  Tap("YesButton");
  EXPECT_TRUE(app.quitRequested);
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(UINavigationTest, BackInARunPausesAtOneAndResumesAtZero) {
  StartRun();
  Back();
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_TRUE(Shown("ResumeButton"));
  EXPECT_FALSE(Shown("PauseButton"));
  EXPECT_FALSE(Shown("MenuPanel")) << "the pause does not bring the menu over the run";
  EXPECT_TRUE(Logged("Pause", false));
  Back();
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_TRUE(Shown("PauseButton"));
}

// Back pauses at exactly 1 and resumes at exactly 0. At 0.5 or 2 it must do neither, since a
// resume sets the scale to 1 and the run would lose the scale it had.
TEST_F(UINavigationTest, BackInARunLeavesOtherTimeScalesAlone) {
  StartRun();
  for (float scale : {0.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    world->time.timeScale = scale;
    Back();
    EXPECT_EQ(TimeScale(), scale);
    EXPECT_FALSE(Shown("PausePanel"));
  }
}

TEST_F(UINavigationTest, OnePressIsHandledOnceWithBothBackKeysOn) {
  // Were each to handle it, the quit panel would open and close again in the
  // same frame, and a run would pause and resume.
  world->FindComponent<MenuExit>()->SetEnabled(true);
  Back();
  EXPECT_TRUE(Shown("QuitPanel"));
  Back();
  EXPECT_FALSE(Shown("QuitPanel"));
  StartRun();
  Back();
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(Shown("PausePanel"));
}

// ---- the shop ----

class UINavigationShopTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    Launch();
    OpenShop();
  }
  void Back() {
    world->GetInput().QueueBack();
    Tick();
  }
  // Shown in the scene regardless of its parents (the shop remembers its lists).
  bool ActiveSelf(const char* name) const {
    // A name that is not found gives false as well, so a false answer means switched off or
    // absent.
    const engine::GameObject* o = Any(name);
    return o && o->ActiveSelf();
  }
  // The shop being open means more than its panel: the flag is set, the tower stands still at
  // speed 0, and the UI camera has taken over from the main one.
  void ExpectInShop() {
    EXPECT_TRUE(Live("MarketPlace"));
    EXPECT_TRUE(gm->MarketPlace);
    EXPECT_EQ(gm->CylinderSpeed, 0);
    EXPECT_TRUE(Live("UICamera"));
    EXPECT_FALSE(Live("MainCamera"));
    EXPECT_FALSE(Live("MenuPanel"));
  }
};

TEST_F(UINavigationShopTest, TheShopButtonOpensTheShopThroughUINavigation) {
  ExpectInShop();
  EXPECT_TRUE(Live("PlanePanel"));
  EXPECT_EQ(world->FindComponent<UINavigation>()->EventCamera,
            world->Find("UICamera")->GetComponent<engine::Camera>());
}

// Three levels, one press each: customisation to plane list, plane list to menu, menu to quit
// panel. In between, plane 0 is opened again to show that the first step back left the
// customisation usable.
TEST_F(UINavigationShopTest, BackWalksFromTheCustomisationToTheListToTheGame) {
  Tap("PlaneButton0");
  ASSERT_TRUE(Live("PlaneCustPanel"));
  ASSERT_FALSE(Live("PlanePanel"));

  Back();
  ExpectInShop();
  EXPECT_FALSE(Live("PlaneCustPanel"));
  EXPECT_TRUE(Live("PlanePanel"));
  for (const char* shown : {"PaperPlanesButton", "BackgroundsButton", "OutlineBox"})
    EXPECT_TRUE(Live(shown)) << shown;
  for (const char* hidden : {"BuyButton", "ApplyButton", "BuyButtonT", "ApplyButtonT"})
    EXPECT_FALSE(ActiveSelf(hidden)) << hidden;
  // The tabs stay pressable: the next plane can still show its colours.
  Tap("PlaneButton0");
  Tap("ColorsButton");
  EXPECT_TRUE(Live("ColorsScrollView"));
  Back();

  Back();
  EXPECT_FALSE(Live("MarketPlace"));
  EXPECT_TRUE(Live("MenuPanel"));
  EXPECT_FALSE(gm->MarketPlace);
  EXPECT_EQ(gm->CylinderSpeed, GameManager::kNormalCylinderSpeed);
  EXPECT_TRUE(Live("MainCamera"));
  EXPECT_FALSE(Live("UICamera"));
  EXPECT_FALSE(Live("QuitPanel")) << "the press that left the shop asks nothing more";
  Back();
  EXPECT_TRUE(Live("QuitPanel"));
}

// The offer and the tint of its button are state that closing the shop does not clear by itself,
// so both are checked: the offer off, the background white again.
TEST_F(UINavigationShopTest, LeavingTheShopPutsAwayThePlaneOfferOnShow) {
  SetBalance(0);
  Tap("PlaneButton2");
  ASSERT_TRUE(Live("PlaneBuyObject2"));
  Back();
  EXPECT_FALSE(ActiveSelf("PlaneBuyObject2"));
  const auto* background = Any("PlaneButtonBackground2")->GetComponent<engine::Image>();
  EXPECT_TRUE(engine::ColorsEqual(background->color, engine::Color(1, 1, 1, 1)));
}

// ActiveSelf is used while the shop is closed, because its lists cannot be live under a closed
// parent. The plane list must already be the chosen one before the shop opens again.
TEST_F(UINavigationShopTest, LeavingFromTheBackgroundListReopensOnThePlaneList) {
  Tap("BackgroundsButton");
  ASSERT_TRUE(Live("SkyPanel"));
  Back();
  EXPECT_FALSE(Live("MarketPlace"));
  EXPECT_FALSE(ActiveSelf("SkyPanel"));
  EXPECT_TRUE(ActiveSelf("PlanePanel"));
  OpenShop();
  EXPECT_TRUE(Live("PlanePanel"));
  EXPECT_FALSE(Live("SkyPanel"));
}

// The preview hides the shop and swaps the skybox. The copy taken before the tap is what back must
// restore, and the assertion that the sky did change keeps that check from passing on an unchanged
// sky.
TEST_F(UINavigationShopTest, BackOnASkyPreviewRestoresTheSkyAndReturnsToTheBackgroundList) {
  Tap("BackgroundsButton");
  const engine::Material before = world->Look().skybox;
  Tap("SkyButton3");
  ASSERT_TRUE(Live("SkyPreviewPanel"));
  ASSERT_FALSE(Live("MarketPlace"));
  ASSERT_NE(world->Look().skybox.baseMap, before.baseMap);

  Back();
  EXPECT_FALSE(Live("SkyPreviewPanel"));
  EXPECT_EQ(world->Look().skybox.baseMap, before.baseMap);
  ExpectInShop();
  EXPECT_TRUE(Live("SkyPanel"));
}

}  // namespace
}  // namespace game
