#include "game/scene/Scene.h"

#include "game/scene/PlayerScene.h"
#include "game/services/PlayServices.h"
#include "game/shop/ShopSeams.h"
#include "game/scene/ServicesScene.h"
#include "game/scene/SettingsScene.h"
#include "game/scene/ShopScene.h"
#include "game/scene/TowerScene.h"

namespace game {
namespace {

// Parts that report to parts built after them do so through seams (plain
// function pointers, null in unit tests); the full scene joins them here.
void ConnectSeams() {
  ShopSeams::unlockAchievement = &PlayServices::UnlockNamed;
}

}  // namespace

SceneRefs BuildScene(engine::World& world, const Config& config) {
  SceneRefs refs;
  world.BeginBuild();
  // One builder per subsystem, in this order; each reads and extends refs.
  BuildCoreScene(world, config, refs);
  BuildSettingsScene(world, refs);
  BuildTowerScene(world, config, refs);
  BuildPlayerScene(world, config, refs);
  BuildServicesScene(world, config, refs);
  BuildShopScene(world, config, refs);
  // Always last: the fade goes over every panel and the run state gets its references.
  FinishCoreScene(world, refs);
  ConnectSeams();
  world.EndBuild();
  return refs;
}

}  // namespace game
