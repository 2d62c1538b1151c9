#pragma once
// The continue offer after a death: the panel plays its intro, then a ring
// drains for five seconds of game time. Watching the rewarded advertisement in
// time continues the run (the ads manager hides the panel); an empty ring, or
// "no thanks", closes the offer and opens the game-over panel.

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/UI.h"

namespace game {

class ContinueCanvasControl final : public engine::Component {
  SKY_COMPONENT(ContinueCanvasControl)
 public:
  static constexpr float kDrainRate = 0.2f;  // ring per second: a full ring lasts 5 s
  static constexpr const char* kIntroState = "ContinuePanelIntro";

  // ---- fields, in declared order; references are set by the scene ----
  engine::Animator* AboutImageAnimator = nullptr;  // the intro
  engine::Image* Timer = nullptr;                  // the ring, fill 1 (full) to 0
  engine::GameObject* ContinueCanvas = nullptr;
  engine::GameObject* GameCanvas = nullptr;
  engine::GameObject* GameOverPanel = nullptr;
  bool TimerRunning = false;

  // Each appearance starts over: full ring, intro playing.
  void OnEnable() override;
  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;

  // At the end of the intro: the ring starts to drain.
  void BeginTimer();
  // The player turns the offer down: the game-over panel at once.
  void NoThanks();

 private:
  void CloseOffer();
};

}  // namespace game
