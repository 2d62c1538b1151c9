#pragma once
// The settings' part of the scene: "AudioManager" with its sources
// "SFXSource", "CrystalSource" and the looping "MusicSource" (music group),
// the shared clips; "UIManager" with the sound switch "AudioButton" (icon
// "AudioImage") and the vibration switch "VibrationButton" (icon
// "VibrationImage") on the menu panel; and the saved-state writer
// "SaveProgress".

#include "engine/World.h"
#include "game/scene/SceneBuilder.h"

namespace game {

// Needs the run core's menu panel (refs.menuPanel); without it the switches
// are left out and the rest is still built.
void BuildSettingsScene(engine::World& world, SceneRefs& refs);

}  // namespace game
