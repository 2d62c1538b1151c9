#pragma once
// Every console command beyond the console's built-ins, registered in one
// place, so the headless runner, the window and the browser answer a line
// alike. A new set of commands is one line in the table in GameCommands.cpp.
// The commands that need a renderer come from the front ends that draw.

namespace engine {
class AudioTap;
class Console;
class GameServicesTap;
class HapticsTap;
}  // namespace engine

namespace game {

// Adds `sounds`, `haptics` and `mixer` (read from the taps, which must sit in
// front of the front end's devices and outlive the console), then the game's
// own commands; `services` when the front end has a services tap (which must
// outlive the console too). False, with an error line on the log, if a name
// was taken.
bool RegisterGameCommands(engine::Console& console, engine::AudioTap& sounds,
                          engine::HapticsTap& haptics,
                          engine::GameServicesTap* services = nullptr);

}  // namespace game
