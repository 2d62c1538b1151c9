#pragma once
// Everything the desktop game asks of the machine besides the window: sound,
// vibration, links and the local clock, each behind the taps that let the
// console list what was played, pulsed and opened. The window loop owns one of these,
// declared before the World so it outlives it (components play sounds while
// the world is torn down), installs it, and pumps it once a frame.

#include "engine/AudioTap.h"
#include "engine/HapticsTap.h"
#include "engine/LinksTap.h"
#include "platform/common/SystemClock.h"
#include "platform/desktop/OpenAlAudioDevice.h"
#include "platform/desktop/SdlHaptics.h"
#include "platform/desktop/SystemLinks.h"

namespace engine {

class World;

struct DesktopServices {
  OpenAlAudioDevice audio;
  AudioTap sounds{&audio};
  SdlHaptics haptics;
  HapticsTap pulses{&haptics};
  SystemLinks links;
  LinksTap opened{&links};
  SystemClock clock;

  // Once a frame: recycles finished sounds and collects exited link openers.
  void Pump();
};

// Points world.services' audio, haptics, links and clock at these. The
// settings store, the app control and the data folder are the loop's own.
void InstallDesktopServices(World& world, DesktopServices& services);

}  // namespace engine
