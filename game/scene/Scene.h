#pragma once
// Builds the game's scene: every object, component, pool, UI element and
// binding. The only place that knows which object carries which component.

#include <optional>
#include <string>

#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/SceneBuilder.h"

namespace game {

// Builds the whole game into an empty world (inside one build scope, so the
// components get their creation calls once everything is wired). Returns the
// shared objects, for tools and tests.
SceneRefs BuildScene(engine::World& world, const Config& config);

}  // namespace game
