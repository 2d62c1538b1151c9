#pragma once
// The game in a window: SDL2 + OpenGL, the world ticked at the display's rate
// with real frame times, and the console commands that need a renderer
// (`screenshot FILE`, `stats`).

#include "app/Options.h"

namespace app {

// RunWindow's answer when the window was only the default and cannot open:
// the caller plays the attract mode instead.
inline constexpr int kNoWindow = -1;

// True when a window can be tried: a display (X11 or Wayland) or an explicit
// SDL video driver is there.
bool DisplayAvailable();

// Runs the game in a window until it is closed (or, with --script, until the
// script ends). Returns the process exit status, like RunHeadless, or
// kNoWindow.
int RunWindow(const Options& options);

}  // namespace app
