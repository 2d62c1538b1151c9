/*
 * Copies the current score into the label whenever the component is enabled, leaving the label
 * untouched without a GameManager.
 */
#include "game/menus/GameOverScore.h"

#include "engine/Reflect.h"
#include "game/core/GameManager.h"

namespace game {

void GameOverScore::OnEnable() {
  if (ScoreLabel && GameManager::ManagerInstance)
    ScoreLabel->SetInt(GameManager::ManagerInstance->Score);
}

void GameOverScore::Reflect(engine::Reflector& r) {
  r.Field("ScoreLabel", ScoreLabel);
}

}  // namespace game
