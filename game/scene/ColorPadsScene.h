#pragma once
// The colour pads' part of the scene: `PlayerColorSwitch` on both planes
// (refs.player, refs.wright), each with the seven pad materials.
//
// The default scene places no pad. A pad repaints only the plane's look, not
// the colour that decides what it breaks, so a plane that turned blue on a pad
// would still break red and die on blue: the look would lie to the player. And
// four of the seven pad colours are not in the palette at all. The switch is
// there for a scene or a mode that wants pads; a trigger tagged "RedPad" ...
// "PinkPad" is all it takes.

#include "game/scene/SceneBuilder.h"

namespace game {

// Needs the planes of the flight's builder; a missing one gets no switch.
void BuildColorPadsScene(SceneRefs& refs);

}  // namespace game
