#pragma once
// The console commands that need a renderer, shared by the front ends that
// draw (the window, the headless runner's off-screen drawing, the browser):
//   stats            {"stats": {"fps", "frame_ms_p50", "frame_ms_p99", "draw_calls", ...}}
//   screenshot FILE  draws the world once more and writes it as a PNG

#include <functional>
#include <string>

#include "engine/ConsoleOut.h"
#include "engine/Reflect.h"

namespace engine {
class Console;
class World;
}  // namespace engine

namespace render {

class FrameStats;
class GlRenderer;

// Adds `stats`: the frame timing of stats and the renderer's draw calls of
// the last frame (`stats reset` empties the timing); more, when given, adds
// the front end's own keys. Both must outlive the console.
void AddStatsCommand(engine::Console& console, FrameStats& stats, const GlRenderer& renderer,
                     std::function<void(engine::Json& stats)> more = nullptr);

// Draws world at w x h with renderer (the frame is not shown), writes it to
// file and prints {"screenshot": {"file", "width", "height"}}. The error
// text, or empty.
std::string Screenshot(GlRenderer& renderer, engine::World& world, int w, int h,
                       const std::string& file, engine::ConsoleOut& out);

}  // namespace render
