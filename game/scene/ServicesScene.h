#pragma once
// The game services' part of the scene: "PlayServices", the leaderboard and
// achievements screens over the menu with the menu's two buttons that open
// them, and the rating prompt ("Rate" with its "RatePanel").

#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/SceneBuilder.h"

namespace game {

// Sets the GameServiceIds values from the "gameServices" section (a bad section
// is reported and the constants keep their names), then builds the objects.
// Needs the canvas and the menu panel of refs.
void BuildServicesScene(engine::World& world, const Config& config, SceneRefs& refs);

}  // namespace game
