/*
 * Polls the game manager's EarlyRestart flag each frame and destroys its own object once set.
 */
#include "game/player/PlaneRespawnDestroyer.h"

#include "engine/World.h"
#include "game/core/GameManager.h"

namespace game {

void PlaneRespawnDestroyer::OnFrame() {
  const GameManager* gm = GameManager::ManagerInstance;
  if (gm && gm->EarlyRestart) GetWorld().Destroy(Object());
}

}  // namespace game
