#include "game/scene/Scene.h"

#include "game/scene/PlayerScene.h"
#include "game/scene/PowerUpScene.h"
#include "game/scene/SettingsScene.h"
#include "game/scene/TowerScene.h"

namespace game {

SceneRefs BuildScene(engine::World& world, const Config& config) {
  SceneRefs refs;
  world.BeginBuild();
  // One builder per subsystem, in this order; each reads and extends refs.
  BuildCoreScene(world, config, refs);
  BuildSettingsScene(world, refs);
  BuildTowerScene(world, config, refs);
  BuildPlayerScene(world, config, refs);
  BuildPowerUpScene(world, refs);
  // Always last: the fade goes over every panel and the run state gets its references.
  FinishCoreScene(world, refs);
  world.EndBuild();
  return refs;
}

}  // namespace game
