#pragma once
// The moments of a run a player should feel as well as see: a flash over the
// screen at a death, in the colour of what killed, "Ready" while a respawn holds the plane and "Go!" as it
// lets go, and the new stage's number popping under the bar at a stage-up.
// Like every part it reads the run state's flags each frame and reacts to
// their edges; it changes nothing but its own labels and flash.

#include "engine/Component.h"
#include "engine/UI.h"

namespace game {

class CollisionControl;
class GameManager;

class RunCues final : public engine::Component {
  SKY_COMPONENT(RunCues)
 public:
  // The flash at a death: from this alpha to none, easing out.
  static constexpr float kFlashAlpha = 0.7f;
  static constexpr float kFlashTime = 0.45f;
  // The pops: the label grows past its size and settles.
  static constexpr float kPopTime = 0.25f;
  static constexpr float kPopOvershoot = 1.2f;
  // "Go!" grows and fades over this long once the hold ends.
  static constexpr float kGoTime = 0.6f;
  // The stage number stays up this long, the last part fading.
  static constexpr float kStageTime = 1.4f;
  static constexpr float kStageFade = 0.4f;

  engine::Image* DeathFlash = nullptr;  // a full-screen image over every panel
  engine::Text* ReadyText = nullptr;    // over the plane, on the in-run panel
  engine::Text* StageUpText = nullptr;  // under the stage bar
  GameManager* GMI = nullptr;
  // Both planes' hit rules: the one that counted a new death says what killed.
  CollisionControl* PaperHits = nullptr;
  CollisionControl* WrightHits = nullptr;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;

  // The label's scale a time t after its pop began: from 0.6 past the
  // overshoot to 1 by kPopTime, 1 after.
  static float PopScale(float t);

 private:
  enum class Ready { Off, Holding, Going };
  void Show(engine::Component* c, bool shown);
  void StartFlash();
  void StartStageUp(int stage);
  void Animate(float dt);

  bool seen_ = false;  // the flags below hold last frame's values
  bool wasDead_ = false;
  bool wasRestart_ = false;
  int lastStage_ = 0;
  int paperDeaths_ = 0;
  int wrightDeaths_ = 0;
  float flashAge_ = -1;  // negative: not showing
  float stageAge_ = -1;
  float readyAge_ = 0;
  Ready ready_ = Ready::Off;
  char stageLabel_[24] = {};
};

}  // namespace game
