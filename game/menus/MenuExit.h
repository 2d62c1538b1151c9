#pragma once
// The device back key, for the menu and the run: in the menu it opens the
// quit panel and closes it again; in a run it pauses, and resumes a paused
// run. The quit panel's yes calls Quit.

#include "engine/Component.h"

namespace game {

class PauseScript;

class MenuExit final : public engine::Component {
  SKY_COMPONENT(MenuExit)
 public:
  // ---- fields, in declared order; set in the scene ----
  engine::GameObject* QuitPanel = nullptr;
  engine::GameObject* MainMenuPanel = nullptr;
  engine::GameObject* GamePanel = nullptr;  // the in-run interface
  engine::GameObject* ResumeButton = nullptr;
  engine::GameObject* PausePanel = nullptr;
  engine::GameObject* PauseButton = nullptr;
  // When set, the back key pauses and resumes through it, so the effect
  // sources hold and carry on with the run whichever way it was paused.
  PauseScript* Pauser = nullptr;

  // Reads the back key once a frame.
  void OnFrame() override;
  // Leaves the app.
  void Quit();
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
