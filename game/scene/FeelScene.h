#pragma once
// The run's feedback that belongs to no one subsystem: the death flash, the
// respawn's "Ready" / "Go!" and the stage-up's number ("RunCues"), and the
// speed streaks that make 10 and a boost's 25 read as motion
// ("SpeedStreaks", on the orbit rig).

#include "engine/World.h"
#include "game/scene/SceneBuilder.h"

namespace game {

class RunCues;
class SpeedStreaks;

struct FeelScene {
  RunCues* cues = nullptr;
  SpeedStreaks* streaks = nullptr;
};

// Needs the canvas and the in-run panel of the run core and the orbit rig
// ("OrbitRig"); a piece whose parent is missing is left out.
FeelScene BuildFeelScene(engine::World& world, const SceneRefs& refs);

}  // namespace game
