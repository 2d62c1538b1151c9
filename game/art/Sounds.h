#pragma once
// Every sound the game plays, synthesised at scene build (or ahead of it, on
// a thread of its own, while a window opens): 44100 Hz mono,
// peaks at 0.85, one-shots fade in and out over a few milliseconds, loops
// wrap seamlessly. The same clip comes out on every run.
//
// Clip names and what plays them:
//   "Crystal"          crystal picked up (bright two-note bell)
//   "Loss"             the plane is lost (low thump with a puff of noise)
//   "MagnetHum"        loop, the magnet's running sound (1 s)
//   "MagnetCollection" magnet picked up (rising zing)
//   "ShieldUp"         shield picked up (rising sweep)
//   "ShieldDisengage"  shield runs out (two falling tones)
//   "MagnetDisengage"  magnet runs out (two falling tones, softer)
//   "ShieldAlert"      the shield is about to run out (two short beeps)
//   "Lightning"        lightning picked up or striking (crackle)
//   "Boost"            boost or fever begins (whoosh)
//   "ObstacleBreak"    an obstacle is smashed (short crunch)
//   "MineFlicker"      a mine's warning blip
//   "MineExplosion"    a mine goes off (boom)
//   "Respawn"          the plane comes back (soft rising arpeggio)
//   "Click"            a button
//   "Rejection"        not enough crystals in the shop (low buzz)
//   "StageUp"          a stage is cleared (short fanfare)
//   "Purchase"         a purchase in the shop went through (tick and rising bells)
//   "GameOver"         the game-over panel comes (three falling notes)
//   "MenuMusic"        loop, the menu's music (about 10.7 s of gentle chords)
//   "GameMusic"        loop, the music during a run (8 s, livelier)

#include <span>
#include <string_view>
#include <vector>

#include "engine/AudioClip.h"

namespace game {

struct SoundInfo {
  std::string_view name;
  bool loop;
};

// The clips in the order AllSounds returns them.
std::span<const SoundInfo> SoundCatalogue();

// Starts synthesising the whole catalogue on a thread of its own, so a front
// end can open its window meanwhile; MakeSound then waits for it and takes
// the clips from there. Call it from the thread that calls MakeSound; once
// is enough, again does nothing. Without a thread, nothing changes.
void PrepareSounds();

// Synthesises one clip by name (or takes it from PrepareSounds' work); each
// call gives a clip of its own, the same samples every time. An unknown name
// logs an error and gives null.
engine::AudioClipRef MakeSound(std::string_view name);

// Synthesises every clip of the catalogue, in its order.
std::vector<engine::AudioClipRef> AllSounds();

}  // namespace game
