#pragma once
// The shared run state: one component whose public fields every other part of
// the game reads and writes (is a run under way, is the plane dead, how fast
// the tower slides, the score...). It also owns the run flow (start, respawn,
// continue, return to the menu, the stop ramp) and the streak scoring, because
// those are the only places that change the run as a whole.

#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/UI.h"

namespace game {

class GameManager final : public engine::Component {
  SKY_COMPONENT(GameManager)
 public:
  // Run-flow tuning; the sequences and ramps are timed against these.
  static constexpr float kNormalCylinderSpeed = 10.0f;
  static constexpr float kRampRate = 1.5f;  // units per second, per second
  static constexpr float kFadeStep = 0.5f;
  static constexpr float kHoldBeforePlay = 2.0f;
  static constexpr int kBonusTier = 14;

  // ---- fields, in the order the rest of the game knows them ----
  engine::GameObject* PTextCanvas = nullptr;
  engine::GameObject* Player = nullptr;
  engine::Animator* PlusTextAnimator = nullptr;
  engine::Animator* InGameTextAnimator = nullptr;
  std::vector<engine::MaterialRef> Colors;
  int Stage = 0;
  int DifficultyTier = 0;
  int MaxObstacles = 4;
  int CrystalsCollected = 0;
  int TotalCrystalsCollected = 0;
  int ObstacleRestraint = 13;
  static constexpr int kMaxObstacleRestraint = 13;  // leaves one kind of each family
  int LossCounter = 0;
  int StageCounter = 0;
  int ColorIndex = 0;
  int Score = 0;
  int ScoreTierCounter = 0;
  int ScoreMultiplier = 1;
  float CylinderSpeed = 0;
  float CloudSpeed = 0;
  float PlaneOrbitSpeed = 0;
  float SunRotation = 0;
  float StageProgress = 0;
  float ObstacleRotationSpeed = 1.0f;
  bool Boost = false;
  bool Shield = false;
  bool Dead = false;
  bool Restart = false;
  bool FirstRun = true;
  bool EarlyRestart = false;
  bool Switch = false;
  bool FeverMode = false;
  bool LightningMode = false;
  bool Vibrate = true;
  engine::Text* ScoreText = nullptr;
  engine::Text* CrystalsText = nullptr;
  engine::Text* InGameText = nullptr;
  engine::Text* PlusText = nullptr;
  engine::Image* FadePanel = nullptr;
  engine::Animator* FadeAnimator = nullptr;
  engine::GameObject* GamePanel = nullptr;
  engine::GameObject* MenuPanel = nullptr;
  engine::GameObject* BonusText = nullptr;
  engine::GameObject* Wright = nullptr;
  engine::GameObject* LightningAura = nullptr;
  bool StartGame = false;
  bool Demo = true;
  bool MarketPlace = false;
  bool AudioStatus = true;
  bool Continued = false;
  bool ContinueInvincibilty = false;
  bool AdsLoaded = false;
  bool Fever = false;
  bool RoundsActive = true;
  bool BonusRound = false;
  int TotalCrystalsSpent = 0;
  float TempScore = 0;
  float TempSliderValue = 0;
  engine::RoutineHandle StopCylinder;
  engine::RoutineHandle StartCylinder;

  // The one instance, set at creation; every other component reaches the run
  // state through it.
  static GameManager* ManagerInstance;

  // ---- lifecycle ----
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // Reads the crystal balance and the obstacle restraint from the settings
  // store; a missing key keeps the current value.
  void LoadData();

  // ---- run flow ----
  // Begins a run at once (bound to the menu's start control).
  void GameStart();
  // Retry after a death: restarts the respawn sequence.
  void GameRestart();
  // The rewarded continue: restarts the continue sequence.
  void ContinueGameRestart();
  // Leaves to the menu; each call runs its own sequence.
  void GameStop();
  // After a death: ramps the tower down to a halt from its current speed.
  void CylinderStopLerp();

  // The timed routines behind those operations. Public so that the plane's
  // respawn and tests can start them on this component.
  engine::Routine Respawn();
  engine::Routine ContinueRespawn();
  engine::Routine ReturnToMainMenu();
  engine::Routine StopCylinderLerp();
  engine::Routine StartCylinderLerp();

  // ---- streak ----
  // One broken obstacle: advances the streak, raises the multiplier in bands,
  // adds the band's bonus, praises, starts the fever, pops the plus text.
  void Streak();

  engine::RoutineHandle RespawnsHandle() const { return Respawns_; }

 private:
  void ShowScoreAndCrystals();
  void SetFadeShown(bool shown);
  void PlayFade();

  // The respawn or continue sequence, whichever started last.
  engine::RoutineHandle Respawns_;
  // Kept for the console; nothing starts a routine into it.
  engine::RoutineHandle ContinueRespawns_;
};

}  // namespace game
