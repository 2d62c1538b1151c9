#pragma once
// The scene is built subsystem by subsystem. Each subsystem has one builder
// function (in its own <Subsystem>Scene.cpp) that adds its objects and reads or
// fills the shared references below; BuildScene calls them in order, then
// FinishCoreScene hands the references to the run state.
//
// To add a subsystem: put the objects other builders need into SceneRefs,
// declare the builder here, and call it from BuildScene before FinishCoreScene.

#include <functional>

#include "engine/Animator.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/config/Config.h"

namespace game {

class GameManager;
class LeaderboardScreen;

// Objects that more than one builder needs. Null until their builder ran.
struct SceneRefs {
  // ---- run core (BuildCoreScene) ----
  GameManager* gameManager = nullptr;
  engine::Camera* mainCamera = nullptr;
  // The screen canvas (1080 x 1920 reference); panels of later subsystems go
  // under it. The fade panel is added last so that it covers all of them.
  engine::Canvas* canvas = nullptr;
  engine::GameObject* menuPanel = nullptr;
  // The in-run interface, holding the game panel; hidden at a death.
  engine::GameObject* inGameCanvas = nullptr;
  engine::GameObject* gamePanel = nullptr;
  // The menu's start control; subsystems that start with the run (the planes)
  // append their own call to its onClick.
  engine::Button* playButton = nullptr;
  engine::Text* scoreText = nullptr;
  engine::Text* crystalsText = nullptr;
  engine::Text* inGameText = nullptr;
  engine::Animator* inGameTextAnimator = nullptr;
  engine::GameObject* bonusText = nullptr;
  engine::GameObject* pTextCanvas = nullptr;
  engine::Text* plusText = nullptr;
  engine::Animator* plusTextAnimator = nullptr;
  // FinishCoreScene:
  engine::Image* fadePanel = nullptr;
  engine::Animator* fadeAnimator = nullptr;

  // ---- filled by later subsystems, handed to the run state at the end ----
  engine::GameObject* player = nullptr;         // the paper plane
  engine::GameObject* wright = nullptr;         // the second plane
  engine::GameObject* lightningAura = nullptr;  // shown in lightning mode
  // The end of a run: the layer and its panel (the planes' builder), and the
  // continue offer a death shows (the hits' builder makes it empty, the
  // advertisements' builder fills it, or makes it where no hits were built).
  engine::GameObject* gameCanvas = nullptr;
  engine::GameObject* gameOverPanel = nullptr;
  engine::GameObject* continueCanvas = nullptr;
  // Leaving a run for the menu (the game-over card's Home, the pause panel's).
  std::function<void()> goHome;
  // The leaderboard screen (the services' builder); the online boards add their tabs to it.
  LeaderboardScreen* leaderboard = nullptr;
  // The rating prompt's "Later": the back key answers the prompt with it.
  engine::Button* rateLater = nullptr;
};

// The run state, the main camera, the screen canvas with the menu and in-game
// panels, and the world-space plus text.
void BuildCoreScene(engine::World& world, const Config& config, SceneRefs& refs);

// Runs after every other builder: adds the fade panel on top of the canvas and
// gives the run state the objects the other builders made.
void FinishCoreScene(engine::World& world, SceneRefs& refs);

}  // namespace game
