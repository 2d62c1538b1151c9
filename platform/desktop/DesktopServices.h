#pragma once
// Everything the desktop game asks of the machine besides the window: sound,
// vibration, links and the local clock. The window's front end owns one of
// these, declared before the runner so it outlives the world (components play
// sounds while the world is torn down), lends the devices to the runner, which
// puts its taps in front of them, and pumps it once a frame.

#include "platform/common/SystemClock.h"
#include "platform/desktop/OpenAlAudioDevice.h"
#include "platform/desktop/SdlHaptics.h"
#include "platform/desktop/SystemLinks.h"

namespace platform {

struct DesktopServices {
  OpenAlAudioDevice audio;
  SdlHaptics haptics;
  SystemLinks links;
  SystemClock clock;

  // Once a frame: recycles finished sounds and collects exited link openers.
  void Pump();
};

}  // namespace platform
