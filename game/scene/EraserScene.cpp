/*
 * Brackets the creation of one object and its component with the world's build calls.
 */
#include "game/scene/EraserScene.h"

#include "game/shop/SettingsEraser.h"

namespace game {

void BuildEraserScene(engine::World& world) {
  world.BeginBuild();
  world.CreateObject("SettingsEraser").AddComponent<SettingsEraser>();
  world.EndBuild();
}

}  // namespace game
