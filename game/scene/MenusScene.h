#pragma once
// The menus' part of the scene, over the run core's panels:
//   on the menu panel   "HelpButton" and "CreditsButton" (top right)
//   on the game panel   "PauseButton" (top left)
//   "PausePanel"        with "ResumeButton"
//   "HelpPanel"         pages "HelpImage0" ... "HelpImage3" (a picture and a
//                       few words each), "PreviousButton", "NextButton",
//                       "CloseButton"
//   "CreditsPanel"      "MusicCreditText" (the music is the game's own),
//                       "LicencesButton", "PrivacyButton", "CreditsCloseButton"
//   "QuitPanel"         "YesButton" (leaves the app), "NoButton"
// and the components on objects of their own names: "UINavigation" (the back
// key; the shop's fields are joined by ConnectShopNavigation), "MenuExit"
// (off), "PauseScript", "HelpMenu", "PrivacyPolicy", "MusicLinks", "VSync".
// The addresses come from the configuration's "links" section; the shipped
// ones are the game's own pages (assets/pages).

#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/SceneBuilder.h"

namespace game {

class UINavigation;

// Needs the canvas, the menu panel and the in-run panel of the run core
// (refs.canvas, refs.menuPanel, refs.gamePanel); the controls that would sit
// on a missing one are left out.
// Returns the back key's navigation, or null when the run core's panels are missing.
UINavigation* BuildMenusScene(engine::World& world, const Config& config, SceneRefs& refs);

}  // namespace game
