#include "game/menus/MenuExit.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/menus/PauseScript.h"

namespace game {

namespace {

// On screen: the object and everything above it shown.
bool Shown(const engine::GameObject* o) {
  return o && o->IsLive();
}

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void MenuExit::OnFrame() {
  engine::World& world = GetWorld();
  if (!world.GetInput().BackKeyDown()) return;

  if (Shown(MainMenuPanel) && !Shown(QuitPanel))
    Show(QuitPanel, true);
  else if (Shown(QuitPanel))
    Show(QuitPanel, false);

  // The run: only an exact 1 or 0 counts, so a slowed or sped-up time (a
  // ramp, an effect) is never taken for a pause.
  if (!Shown(GamePanel)) return;
  if (world.time.timeScale == 1.0f) {
    engine::Log::Line("Pause");
    if (Pauser)
      Pauser->Pause();
    else
      world.time.timeScale = 0;
    Show(PauseButton, false);
    Show(ResumeButton, true);
    Show(PausePanel, true);
    return;
  }
  if (world.time.timeScale == 0.0f) {
    Show(PauseButton, true);
    Show(ResumeButton, false);
    Show(PausePanel, false);
    if (Pauser)
      Pauser->Resume();
    else
      world.time.timeScale = 1;
  }
}

void MenuExit::Quit() {
  if (engine::AppControl* app = GetWorld().services.app) app->Quit();
}

void MenuExit::Reflect(engine::Reflector& r) {
  r.Field("QuitPanel", QuitPanel);
  r.Field("MainMenuPanel", MainMenuPanel);
  r.Field("GamePanel", GamePanel);
  r.Field("ResumeButton", ResumeButton);
  r.Field("PausePanel", PausePanel);
  r.Field("PauseButton", PauseButton);
  r.Field("Pauser", Pauser);
  r.Op("Quit", this, &MenuExit::Quit);
}

}  // namespace game
