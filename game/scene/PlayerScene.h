#pragma once
// The player flight's part of the scene: the orbit rig around the tower with
// both planes and the main camera on it, the planes' sensors, trails, halos,
// sounds, respawn effects and wrecks, the plane choice, the in-game touch
// control, and the game-over panel with its retry and home controls.

#include "engine/UI.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/config/FlightConfig.h"
#include "game/scene/SceneBuilder.h"

namespace game {

class DistanceEnabler;
class RunTally;
class Orbit;
class PlaneMovement;
class PlaneSwitch;
class WrightMovement;

// What the flight builder made, for the builders after it, tools and tests.
struct PlayerScene {
  engine::GameObject* cylinder = nullptr;  // the tower's centre (made here only if missing)
  engine::GameObject* orbitRig = nullptr;
  engine::GameObject* player = nullptr;  // the paper plane
  engine::GameObject* wright = nullptr;  // the second plane
  Orbit* orbit = nullptr;
  PlaneMovement* planeMovement = nullptr;
  WrightMovement* wrightMovement = nullptr;
  PlaneSwitch* planeSwitch = nullptr;
  engine::TouchControl* touchControl = nullptr;  // in-game, on the GamePanel
  // The end of a run: the layer "GameCanvas" holding "GameOverPanel" (the
  // run's score, Retry, Home); the panel is inactive until a death shows it.
  engine::GameObject* gameCanvas = nullptr;
  engine::GameObject* gameOverPanel = nullptr;
  engine::Text* gameOverScore = nullptr;
  engine::Text* gameOverBest = nullptr;  // "Best N"
  DistanceEnabler* distance = nullptr;
  engine::Button* retryButton = nullptr;
  engine::Button* homeButton = nullptr;
  RunTally* runTally = nullptr;
  // Wreck templates for the collision control: copies of the paper plane's
  // are named "QorRagdoll(Clone)".
  engine::ObjectTemplate paperWreck;
  engine::ObjectTemplate wrightWreck;
  FlightConfig flight;  // the values the planes were built with
};

// Needs the run core's part (run state, camera, canvas, panels, start control);
// uses "Cylinder" if an earlier builder made it. Fills refs.player and refs.wright.
// A bad "flight" section is reported on the error log and the built-in
// defaults are used instead.
PlayerScene BuildPlayerScene(engine::World& world, const Config& config, SceneRefs& refs);

}  // namespace game
