/*
 * Implements the console's frame statistics and screenshot output. Both report success as one line
 * of JSON on the console's output and return an empty string, while a non-empty return is the
 * error or usage text. The statistics handler reads live objects each time it runs; the screenshot
 * draws a frame, reads its pixels back and hands them to the PNG writer, stopping at the first
 * step that fails.
 */
#include "render/RenderCommands.h"

#include <cmath>
#include <vector>

#include "engine/Console.h"
#include "render/FrameStats.h"
#include "render/GlRenderer.h"
#include "render/PngWriter.h"

namespace render {
namespace {

void PrintLine(engine::ConsoleOut& out, const engine::Json& line) {
  // Compact output keeps each reply on a single line, and invalid UTF-8, as a file name may hold,
  // is replaced instead of making dump throw.
  out << line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
  out.flush();
}

// Halves round away from zero: 16.6667 becomes 16.67.
double Round2(double v) {
  return std::round(v * 100.0) / 100.0;
}

}  // namespace

void AddStatsCommand(engine::Console& console, FrameStats& stats, const GlRenderer& renderer,
                     std::function<void(engine::Json&)> more) {
  console.AddCommand("stats",
                     [&stats, &renderer, more = std::move(more)](
                         const std::vector<std::string>& args,
                         engine::ConsoleOut& out) -> std::string {
                       // `stats reset` starts the window afresh, so a measurement
                       // leaves out the start-up and the menu before it.
                       if (args.size() == 1 && args[0] == "reset") {
                         stats.Reset();
                         PrintLine(out, {{"stats", "reset"}});
                         return {};
                       }
                       if (!args.empty()) return "usage: stats [reset]";
                       engine::Json s = {{"fps", Round2(stats.Fps())},
                                         {"frame_ms_p50", Round2(stats.PercentileMs(50))},
                                         {"frame_ms_p99", Round2(stats.PercentileMs(99))},
                                         {"draw_calls", renderer.DrawCalls()},
                                         {"render_scale", Round2(renderer.RenderScale())},
                                         {"samples", renderer.Multisample()}};
                       // Runs before s is wrapped, so the added keys sit beside the built-in ones.
                       // The test is needed because calling an empty std::function throws.
                       if (more) more(s);
                       PrintLine(out, {{"stats", std::move(s)}});
                       return {};
                     });
}

std::string Screenshot(GlRenderer& renderer, engine::World& world, int w, int h,
                       const std::string& file, engine::ConsoleOut& out) {
  // A screenshot is the window's frame at its full size, never a small one read back.
  const bool readBack = renderer.ReadBackScaled();
  renderer.SetReadBackScaled(false);
  renderer.Draw(world, w, h);
  // Restored before the first return below, so a failed read-back or write leaves the setting as
  // it was.
  renderer.SetReadBackScaled(readBack);
  std::vector<uint8_t> rgba;
  int rw = 0, rh = 0;
  if (!renderer.ReadPixels(rgba, rw, rh)) return "screenshot: the frame could not be read back";
  if (!WritePng(file, rgba, rw, rh)) return "screenshot: cannot write " + file;
  // Reports the size that was read back, which is also the size written.
  PrintLine(out, {{"screenshot", {{"file", file}, {"width", rw}, {"height", rh}}}});
  return {};
}

}  // namespace render
