#pragma once
// Console commands that show what the devices were asked for:
//   sounds   {"sounds": [[SOURCE, CLIP], ...]}  plays and one-shots since the last `sounds`
//   haptics  {"haptics": [MS, ...]}             pulses since the last `haptics`
//   mixer    {"mixer": {"MasterVolume": DB, ...}} the exposed volumes now
// The taps must outlive the console.

namespace engine {

class AudioTap;
class Console;
class HapticsTap;

// False (with an error line on the log) if any of the names is already taken.
bool AddDeviceCommands(Console& console, AudioTap& sounds, HapticsTap& haptics);

}  // namespace engine
