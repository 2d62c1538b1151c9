#pragma once
// The headless runner's commands that need a renderer: `screenshot FILE
// [WIDTHxHEIGHT]` draws the current world off screen (SDL's offscreen driver,
// made on first use), and `stats` says that frame timing needs the window.
// Where no GL context can be made, `screenshot` answers with an error line.

namespace engine {
class Console;
}

namespace app {

void AddOffscreenRenderCommands(engine::Console& console);

}  // namespace app
