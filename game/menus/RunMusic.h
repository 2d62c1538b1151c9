#pragma once
// Two tunes, one music source: the menu's calm loop in the menu and the shop,
// the livelier one from the moment a run starts until the player is back in
// the menu, and quiet while the game-over panel is up, so its sting stands
// alone. The mixer has one music volume (the player's switch), so there is
// no crossfade: the source switches clips at those moments, which the tap
// that starts a run and the fade back to the menu already mark. Like the run
// cues, it reads the run state each frame and reacts to changes.

#include "engine/Audio.h"
#include "engine/Component.h"

namespace game {

class GameManager;

class RunMusic final : public engine::Component {
  SKY_COMPONENT(RunMusic)
 public:
  enum class Tune { Menu, Run, Quiet };

  // ---- fields, set in the scene ----
  engine::AudioSource* MusicSource = nullptr;  // starts with MenuMusic, looping
  engine::AudioClipRef MenuMusic;
  engine::AudioClipRef GameMusic;
  engine::GameObject* GameOverPanel = nullptr;
  GameManager* GMI = nullptr;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;

  // What should sound now: the menu's (the demo, the shop), quiet (game over)
  // or the run's; on the way back to the menu, what plays already.
  Tune Wanted() const;

 private:
  Tune playing_ = Tune::Menu;
};

}  // namespace game
