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

// The shared boards: "OnlineScores" (hands runs to the score server), the
// leaderboard's tabs "ThisDeviceButton", "EveryoneButton", "TodaysTowerButton",
// its "BoardStatusText" and "YouText", and the name card "NamePanel". Built
// last of all, so the objects made before keep their numbers.
void BuildOnlineScene(engine::World& world, SceneRefs& refs);

}  // namespace game
