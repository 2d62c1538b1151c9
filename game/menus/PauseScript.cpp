/*
 * Holds and releases a run through the world's time scale and three audio sources, skipping any
 * source that is null. OnAppPause reuses Pause and then sets the panels and buttons itself, since
 * Pause touches none of them.
 */
#include "game/menus/PauseScript.h"

#include "engine/Reflect.h"
#include "engine/World.h"

namespace game {

namespace {

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void PauseScript::Pause() {
  GetWorld().time.timeScale = 0;
  for (engine::AudioSource* s : {SFXSource, MagnetSource, WrightMagnetSource})
    if (s) s->Pause();
}

void PauseScript::Resume() {
  GetWorld().time.timeScale = 1;
  for (engine::AudioSource* s : {SFXSource, MagnetSource, WrightMagnetSource})
    if (s) s->UnPause();
}

void PauseScript::OnAppPause(bool paused) {
  (void)paused;
  // Outside a run nothing may change: a time scale of 0 set from here would stay until something
  // else called Resume or set it.
  if (!InGameCanvas || !InGameCanvas->IsLive()) return;
  Pause();
  Show(GameCanvas, true);
  Show(PausePanel, true);
  Show(ResumeButton, true);
  Show(PauseButton, false);
}

void PauseScript::Reflect(engine::Reflector& r) {
  r.Field("SFXSource", SFXSource);
  r.Field("MagnetSource", MagnetSource);
  r.Field("WrightMagnetSource", WrightMagnetSource);
  r.Field("GameCanvas", GameCanvas);
  r.Field("InGameCanvas", InGameCanvas);
  r.Field("PausePanel", PausePanel);
  r.Field("ResumeButton", ResumeButton);
  r.Field("PauseButton", PauseButton);
  r.Op("Pause", this, &PauseScript::Pause);
  r.Op("Resume", this, &PauseScript::Resume);
}

}  // namespace game
