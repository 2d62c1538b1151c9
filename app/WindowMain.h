#pragma once
// The game in a window: SDL2 + OpenGL, the world ticked at the display's rate
// with real frame times, and the console commands that need a renderer
// (`screenshot FILE`, `stats`), which the headless runner gets too.

#include "app/Options.h"

namespace engine {
class Console;
}

namespace app {

// True when a window can be tried: a display (X11 or Wayland) or an explicit
// SDL video driver is there.
bool DisplayAvailable();

// Runs the game in a window until it is closed (or, with --script, until the
// script ends). Returns the process exit status, like RunHeadless.
int RunWindow(const Options& options);

// `screenshot FILE` and `stats` for the headless runner: a screenshot draws
// the current world off screen (SDL's offscreen driver, made on first use);
// where no GL context can be made, both answer with an error line.
void AddHeadlessRenderCommands(engine::Console& console);

}  // namespace app
