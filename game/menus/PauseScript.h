#pragma once
// Pausing a run is the game's time scale: 0 stops the tower, the plane and
// every timed routine, 1 runs them. The pause and resume buttons call Pause
// and Resume (the scene shows and hides the panels); leaving the app in the
// middle of a run pauses it and shows the pause panel, so nobody comes back
// to a plane that crashed while they were away.

#include "engine/Audio.h"
#include "engine/Component.h"

namespace game {

class PauseScript final : public engine::Component {
  SKY_COMPONENT(PauseScript)
 public:
  // ---- fields, in declared order; set in the scene ----
  engine::AudioSource* SFXSource = nullptr;  // paused with the game (may be null)
  engine::AudioSource* MagnetSource = nullptr;        // the paper plane's magnet hum
  engine::AudioSource* WrightMagnetSource = nullptr;  // the second plane's; ours
  engine::GameObject* GameCanvas = nullptr;
  engine::GameObject* InGameCanvas = nullptr;  // the in-run interface: its being shown means a run
  engine::GameObject* PausePanel = nullptr;
  engine::GameObject* ResumeButton = nullptr;
  engine::GameObject* PauseButton = nullptr;

  // Time scale 0; the effect sources hold what they were playing.
  void Pause();
  // Time scale 1; the effect sources carry on.
  void Resume();
  // Either way (leaving the app or coming back), a run on screen ends up paused
  // with the pause panel up.
  void OnAppPause(bool paused) override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
