#pragma once
// Every console command beyond the console's built-ins, registered in one
// place, so the headless runner, the window and the browser answer a line
// alike. A new set of commands is one line in GameCommands.cpp.
// The commands that need a renderer come from the front ends that draw.

namespace engine {
class AudioTap;
class ClockShift;
class Console;
class GameServicesTap;
class HapticsTap;
class LinksTap;
}  // namespace engine

namespace game {

class LocalAdNetwork;
class ScoreClient;

// What a front end hands the console: the taps in front of its devices and
// the devices the commands drive. Each must outlive the console; a null one
// leaves its commands out.
struct GameCommandDevices {
  engine::AudioTap& sounds;
  engine::HapticsTap& haptics;
  engine::GameServicesTap* services = nullptr;
  LocalAdNetwork* ads = nullptr;
  engine::ClockShift* clock = nullptr;
  engine::LinksTap* links = nullptr;
  ScoreClient* online = nullptr;  // the shared boards' client: `online`
};

// Adds `sounds`, `haptics` and `mixer`, then the game's own commands;
// `services` with a services tap, `ads` and `clock` with the ad network and
// the clock, `links` with the links tap. False, with an error line on the log, if a name was taken.
bool RegisterGameCommands(engine::Console& console, const GameCommandDevices& devices);

}  // namespace game
