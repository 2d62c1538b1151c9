#pragma once
// The hits' part of the scene: each plane's collision control with its bolt,
// shred burst, wreck and celebration, the lightning aura, and the continue
// offer's layer (empty until the continue offer fills it).

#include "engine/World.h"
#include "game/scene/PlayerScene.h"
#include "game/scene/SceneBuilder.h"

namespace game {

class PaperPlaneCollisionControl;
class WrightCollisionControl;

struct HitsScene {
  PaperPlaneCollisionControl* paperControl = nullptr;
  WrightCollisionControl* wrightControl = nullptr;
  engine::GameObject* lightningAura = nullptr;
  engine::GameObject* continueCanvas = nullptr;
  engine::ObjectTemplate shreds;  // the burst a death leaves where the plane was
};

// Needs the run core's and the flight's parts; fills refs.lightningAura.
HitsScene BuildHitsScene(engine::World& world, SceneRefs& refs, const PlayerScene& flight);

}  // namespace game
