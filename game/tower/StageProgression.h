#pragma once
// The stage bar and everything a cleared stage brings: the stage-up effects,
// the milestone achievements, the obstacle restraint, the tier of the next
// stretch of tower, the random bonus rounds with their banner, and the
// repainting of obstacles out of sight. The chunks fill the bar and ask for
// the check; the placement reads the tier and the restraint set here.
//
// BonusTextDisabler, the banner's own small component, lives beside it.

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/UI.h"

namespace game {

class GameManager;
class ObjectPooler;
class SaveProgress;

class StageProgression final : public engine::Component {
  SKY_COMPONENT(StageProgression)
 public:
  // ---- fields, in declared order ----
  engine::Slider* StageSlider = nullptr;  // the stage bar; its maximum is what the next stage needs
  engine::Text* ScoreText = nullptr;      // set in the scene, not used
  engine::Text* CurrentStageText = nullptr;
  engine::Text* NextStageText = nullptr;
  engine::Color CylinderColor{1};              // set in the scene, not used
  bool StageUp = false;                        // raised at every stage-up; the chunks lower it
  engine::Animator* SliderAnimator = nullptr;  // plays "StageUp"
  engine::AudioSource* SFXSource = nullptr;
  engine::AudioClipRef StageClear;
  engine::Color ObstacleColor{1};  // not used
  engine::ParticleSystem* StageSparks = nullptr;
  float Score = 0;  // not used
  engine::GameObject* BonusTextObject = nullptr;
  GameManager* GMI = nullptr;
  SaveProgress* SMI = nullptr;
  ObjectPooler* OPI = nullptr;
  engine::RoutineHandle Bonus;
  float ScoreModifier = 3.6f;
  int RandomTierCounter = 0;  // 0, 1, 2: a new random tier when it is 0
  int StageCounter = 0;       // stage-ups counted while the bonus roll pauses

  static StageProgression* SPInstance;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // When the bar is full: the whole stage-up, in order. Otherwise nothing.
  void StageProgress();
  // Empties the bar.
  void ProgressReset();
  // The tier for the stage found at launch.
  void SwitchTierOnStart();
  // From stage 135: a new tier from 0..13 when the counter is 0, then the
  // counter steps on (0, 1, 2, 0...) and is stored without a flush.
  void RandomTier();
  // Waits 8.5 s, then shows the bonus banner.
  engine::Routine BonusEnable();
  // Every pooled obstacle out of sight, or switched off, gets a new colour:
  // the plane's own with a chance of 30 in 100, else any of the palette.
  void RecolorObstacles();

 private:
  void ShowStage();
  void LowerRestraint(int stage);
  void SetTierOnStageUp();

  bool deadSeen_ = false;  // Dead was already set last frame
};

// On the bonus banner: each time the banner is shown it waits 0.7 s and plays
// "BonusFade", whose end calls Disable.
class BonusTextDisabler final : public engine::Component {
  SKY_COMPONENT(BonusTextDisabler)
 public:
  engine::Animator* BonusAnim = nullptr;

  static constexpr float kHold = 0.7f;

  void OnEnable() override;
  void Reflect(engine::Reflector& r) override;
  // Hides the banner (bound to the end of "BonusFade").
  void Disable();

 private:
  engine::Routine FadeLater();
};

}  // namespace game
