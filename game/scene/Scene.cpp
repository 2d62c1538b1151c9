#include "game/scene/Scene.h"

namespace game {

void BuildScene(engine::World& world, const Config& config) {
  (void)config;
  world.BeginBuild();
  world.EndBuild();
}

}  // namespace game
