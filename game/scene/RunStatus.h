#pragma once
// What the attract runner prints once a second: the run's state and a few
// numbers a person can watch scroll by. Everything is read through the
// components' registered fields, so the line grows with the scene and never
// breaks when a component is missing.

#include <cstdint>
#include <string_view>

#include "engine/Reflect.h"
#include "engine/World.h"

namespace game {

struct RunFlags {
  bool startGame = false;
  bool demo = true;
  bool dead = false;
  bool restart = false;
  bool earlyRestart = false;
};

// The run's state as the flags show it: "Menu", "Playing", "Dying", "Stopped",
// "Respawning" (a continue shows as this too: its flags are the same) or
// "Returning". EarlyRestart counts towards a respawn only after a death: the
// plane going home raises it too, and it stays raised in the menu.
std::string_view RunStateName(const RunFlags& flags);

// {"time": seconds, "state": ..., "score": ..., "speed": ..., "chunks": [...]}:
// state is null while the scene has no GameManager; numbers whose field does not
// exist (yet) are left out; chunks lists every live CylinderMove's object with
// its height.
engine::Json RunStatus(const engine::World& world, int64_t seconds);

}  // namespace game
