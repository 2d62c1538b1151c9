#pragma once
// The run's feedback that belongs to no one subsystem: the death flash, the
// respawn's "Ready" / "Go!" and the stage-up's number ("RunCues"), the
// speed streaks that make 10 and a boost's 25 read as motion
// ("SpeedStreaks", on the orbit rig), and the sounds that answer the player:
// every button's click and the purchase chime ("UISounds"), the game-over
// sting ("GameOverSting", on the game-over panel) and the run's own music
// ("RunMusic", on the sound desk); and what a player reads during a run
// ("RunHud": the warning at the bottom of the view, the score's pop, the plus
// text beside the plane, the streak's multiplier and the fever's banner).

#include "engine/World.h"
#include "game/scene/SceneBuilder.h"

namespace game {

class RunCues;
class RunHud;
class RunMusic;
class SpeedStreaks;
class UISounds;

struct FeelScene {
  RunCues* cues = nullptr;
  SpeedStreaks* streaks = nullptr;
  UISounds* sounds = nullptr;
  RunMusic* music = nullptr;
  RunHud* hud = nullptr;
};

// Needs the canvas and the in-run panel of the run core, the orbit rig
// ("OrbitRig"), the game-over panel and the sound desk ("AudioManager" with
// its "MusicSource"); a piece whose parent is missing is left out.
FeelScene BuildFeelScene(engine::World& world, const SceneRefs& refs);

}  // namespace game
