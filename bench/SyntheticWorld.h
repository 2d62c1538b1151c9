#pragma once
// A world shaped like a busy moment of play, for timing and allocation checks:
// 1,000 objects, 200 live components with per-frame work, 20 waiting routines,
// 5 bodies against 300 colliders.

#include <memory>

#include "engine/World.h"

namespace bench {

struct SyntheticWorld {
  std::unique_ptr<engine::World> world;
};

SyntheticWorld MakeSyntheticWorld();

}  // namespace bench
