#pragma once
// Replays and the daily tower in the scene: the recorder, the daily tower,
// "Watch best run" and "Daily best N" on the game-over panel, the menu's
// daily button, and the cover a playback keeps the player's fingers behind.

#include "engine/World.h"
#include "game/scene/SceneBuilder.h"

namespace game {

// After FinishCoreScene: its cover goes over every panel.
void BuildReplayScene(engine::World& world, SceneRefs& refs);

}  // namespace game
