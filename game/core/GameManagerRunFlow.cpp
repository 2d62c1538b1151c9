// The life of a run: start, retry, continue, return to the menu, and the ramp
// that brings the tower to a halt after a death. Every transition is a flag
// change on the run state; the other components react on their next call.

#include "engine/Math.h"
#include "engine/World.h"
#include "game/core/GameManager.h"

namespace game {

void GameManager::ShowScoreAndCrystals() {
  if (ScoreText) ScoreText->SetInt(Score);
  if (CrystalsText) CrystalsText->SetInt(TotalCrystalsCollected);
}

void GameManager::SetFadeShown(bool shown) {
  if (FadePanel) FadePanel->Object().SetActive(shown);
}

void GameManager::PlayFade() {
  if (FadeAnimator) FadeAnimator->Play("FadePanel");
}

void GameManager::GameStart() {
  EarlyRestart = false;
  StartGame = true;
  Dead = false;
  Demo = false;
  ShowScoreAndCrystals();
  CylinderSpeed = kNormalCylinderSpeed;
  if (DifficultyTier == kBonusTier && BonusText) BonusText->SetActive(true);
}

void GameManager::GameRestart() {
  StopRoutine(Respawns_);
  Respawns_ = StartRoutine(Respawn());
}

void GameManager::ContinueGameRestart() {
  StopRoutine(Respawns_);
  Respawns_ = StartRoutine(ContinueRespawn());
}

// Deliberately not kept in a handle: a second call runs a second sequence.
void GameManager::GameStop() {
  StartRoutine(ReturnToMainMenu());
}

void GameManager::CylinderStopLerp() {
  StopRoutine(StopCylinder);
  StopCylinder = StartRoutine(StopCylinderLerp());
}

engine::Routine GameManager::Respawn() {
  if (GamePanel) GamePanel->SetActive(false);
  SetFadeShown(true);
  PlayFade();
  co_await Wait(kFadeStep);

  EarlyRestart = true;
  if (GamePanel) GamePanel->SetActive(true);
  co_await Wait(kFadeStep);

  SetFadeShown(false);
  Restart = true;
  EarlyRestart = false;
  ShowScoreAndCrystals();
  co_await Wait(kHoldBeforePlay);

  Dead = false;
  Restart = false;
  FirstRun = false;
  StartGame = true;
  CylinderSpeed = kNormalCylinderSpeed;
}

engine::Routine GameManager::ContinueRespawn() {
  co_await Wait(kFadeStep);

  EarlyRestart = true;
  co_await Wait(kFadeStep);

  Restart = true;
  EarlyRestart = false;
  ShowScoreAndCrystals();
  co_await Wait(kHoldBeforePlay);

  Dead = false;
  Restart = false;
  FirstRun = false;
  StartGame = true;
  Continued = true;
  CylinderSpeed = kNormalCylinderSpeed;
}

engine::Routine GameManager::ReturnToMainMenu() {
  StopRoutine(Respawns_);
  StartGame = false;
  EarlyRestart = false;
  CrystalsCollected = 0;
  Restart = false;
  FirstRun = true;
  Boost = false;
  Shield = false;
  // Leaving from the pause screen: the fade must run in game time.
  GetWorld().time.timeScale = 1;
  if (MenuPanel) MenuPanel->SetActive(false);
  SetFadeShown(true);
  PlayFade();
  co_await Wait(kFadeStep);

  Demo = true;
  if (MenuPanel) MenuPanel->SetActive(true);
  co_await Wait(kFadeStep);

  SetFadeShown(false);
  CylinderSpeed = kNormalCylinderSpeed;
}

engine::Routine GameManager::StopCylinderLerp() {
  for (;;) {
    const float step = kRampRate * GetWorld().time.deltaTime;
    CylinderSpeed = engine::MoveTowards(CylinderSpeed, 0.0f, step);
    if (CylinderSpeed == 0.0f) {
      StartGame = false;
      Boost = false;
      Shield = false;
      StopRoutine(StopCylinder);
      co_return;
    }
    co_await NextFrame();
  }
}

engine::Routine GameManager::StartCylinderLerp() {
  for (;;) {
    const float step = kRampRate * GetWorld().time.deltaTime;
    CylinderSpeed = engine::MoveTowards(CylinderSpeed, kNormalCylinderSpeed, step);
    if (CylinderSpeed == kNormalCylinderSpeed) {
      StopRoutine(StartCylinder);
      co_return;
    }
    co_await NextFrame();
  }
}

}  // namespace game
