#pragma once
// The menus' part of the scene, over the run core's panels:
//   on the menu panel   "HelpButton" and "CreditsButton" (top right)
//   on the game panel   "PauseButton" (top left)
//   "PausePanel"        with "ResumeButton"
//   "HelpPanel"         pages "HelpImage0" ... "HelpImage3" (a picture and a
//                       few words each), "PreviousButton", "NextButton",
//                       "CloseButton"
//   "CreditsPanel"      "ComposerButton", "LibraryButton", "PrivacyButton",
//                       "CreditsCloseButton"
//   "QuitPanel"         "YesButton" (leaves the app), "NoButton"
// and the components on objects of their own names: "MenuExit" (the back
// key), "PauseScript", "HelpMenu", "PrivacyPolicy", "MusicLinks", "VSync".
// The addresses come from the configuration's "links" section.

#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/SceneBuilder.h"

namespace game {

// Needs the canvas, the menu panel and the in-run panel of the run core
// (refs.canvas, refs.menuPanel, refs.gamePanel); the controls that would sit
// on a missing one are left out.
void BuildMenusScene(engine::World& world, const Config& config, SceneRefs& refs);

}  // namespace game
