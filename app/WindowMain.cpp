// The window client's frame loop. One frame: events (SdlInputMap turns them
// into game input and signals), layout size, World::Tick with the real frame
// time, the desktop services' pump, Draw, swap. With
// vsync the swap paces the loop; without (Xvfb, some drivers) the loop sleeps
// to the display's rate. A --script runs console lines between frames; its
// `wait` and `frames` let real frames pass instead of simulated ones.
#include "app/WindowMain.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Headless.h"
#include "app/Startup.h"
#include "engine/Audio.h"
#include "engine/Console.h"
#include "engine/DeviceCommands.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/menus/MenuCommands.h"
#include "game/scene/Scene.h"
#include "platform/desktop/ConsoleOverlay.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/SdlInputMap.h"
#include "platform/desktop/Window.h"
#include "render/BakedFont.h"
#include "render/FrameStats.h"
#include "render/GlRenderer.h"
#include "render/PngWriter.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Taken during static initialisation, as near to the process start as C++ gets.
const Clock::time_point kProcessStart = Clock::now();

constexpr int kExitError = 2;

double Seconds(Clock::time_point t) {
  return std::chrono::duration<double>(t - kProcessStart).count();
}

void PrintJson(std::ostream& out, const engine::Json& line) {
  out << line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n' << std::flush;
}

double Round2(double v) {
  return std::round(v * 100.0) / 100.0;
}

// Draws the world once more and writes it out; the frame is not shown.
std::string Screenshot(render::GlRenderer& renderer, engine::World& world, int w, int h,
                       const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 1 || args[0].empty()) return "usage: screenshot FILE";
  renderer.Draw(world, w, h);
  std::vector<uint8_t> rgba;
  int rw = 0, rh = 0;
  if (!renderer.ReadPixels(rgba, rw, rh)) return "screenshot: the frame could not be read back";
  if (!render::WritePng(args[0], rgba, rw, rh)) return "screenshot: cannot write " + args[0];
  PrintJson(out, {{"screenshot", {{"file", args[0]}, {"width", rw}, {"height", rh}}}});
  return "";
}

// What the game asks of the app: its quit (the back key in the menu) closes
// the window; vertical sync and a target frame rate pace the loop.
class WindowApp final : public engine::AppControl {
 public:
  explicit WindowApp(engine::Window& window) : window_(window) {}
  void Quit() override { window_.RequestQuit(); }
  void SetTargetFrameRate(int fps) override { targetFps = fps; }
  void SetVSync(int count) override { window_.SetVsync(count > 0); }
  int targetFps = -1;  // 0 or less: the display's rate

 private:
  engine::Window& window_;
};

// A console script played against real frames.
class WindowScript {
 public:
  WindowScript(std::istream& in, engine::Console& console) : in_(in), console_(console) {}

  // Runs lines until one asks for frames to pass; false once the script is
  // over (its end, quit, or an error, which is printed and sets the status).
  bool Advance(double frameSeconds) {
    if (framesLeft_ > 0) {
      --framesLeft_;
      return true;
    }
    if (secondsLeft_ > 0) {
      secondsLeft_ -= frameSeconds;
      if (secondsLeft_ > 1e-9) return true;
      secondsLeft_ = 0;
    }
    std::string raw;
    while (!console_.QuitRequested() && std::getline(in_, raw)) {
      ++lineNo_;
      std::string_view line(raw);
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
      if (line.empty() || line.front() == '#') continue;
      if (TakeTime(line)) return true;
      const std::string error = console_.Execute(line, std::cout);
      if (!error.empty()) {
        std::cout.flush();
        std::cerr << "skyfold: line " << lineNo_ << ": " << error << '\n' << std::flush;
        status_ = kExitError;
        return false;
      }
    }
    return false;
  }
  int Status() const { return status_; }

 private:
  // `wait S` and `frames N` with a valid count: real time or real frames pass.
  bool TakeTime(std::string_view line) {
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view cmd = line.substr(0, space);
    const std::string arg(line.substr(line.find_first_not_of(' ', space)));
    char* end = nullptr;
    const double v = std::strtod(arg.c_str(), &end);
    if (end != arg.c_str() + arg.size() || !std::isfinite(v) || v < 0) return false;
    if (cmd == "wait") {
      if (v == 0) return false;
      secondsLeft_ = v;
      return true;
    }
    if (cmd == "frames" && v == std::floor(v)) {
      framesLeft_ = int64_t(v) - 1;
      return v >= 1;
    }
    return false;
  }

  std::istream& in_;
  engine::Console& console_;
  int64_t lineNo_ = 0;
  int64_t framesLeft_ = 0;
  double secondsLeft_ = 0;
  int status_ = engine::Console::kExitOk;
};

}  // namespace

bool DisplayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

int RunWindow(const Options& options) {
  // The build baked the font's distance field; reading it back is quick.
  std::string fontError;
  std::unique_ptr<render::FontAtlas> font = render::LoadBakedFont(&fontError);

  // Declared before the world, so the settings store outlives it.
  Startup startup;
  if (const int status = Start(options, startup)) return status;

  engine::Window window;
  engine::WindowOptions wo;
  if (const char* es = std::getenv("SKYFOLD_GL"); es && std::string(es) == "es") wo.preferEs = true;
  std::string noWindow;
  if (!window.Create(wo)) {
    noWindow = SDL_GetError();
  } else if (!std::getenv("SDL_VIDEODRIVER") && window.VideoDriver() == "offscreen") {
    // With no display SDL falls back to drawing off screen: a window nobody
    // could see. Only someone who picked that driver gets it.
    window.Destroy();
    noWindow = "no display";
  }
  if (!noWindow.empty()) {
    // Asked for by name, a window that cannot open is an error; as the mere
    // default it gives way to the attract mode.
    if (options.mode != Options::Mode::Window) {
      // The attract mode opens the store itself; this one must not write over it later.
      startup.store.reset();
      return RunHeadless(options);
    }
    std::fprintf(stderr, "skyfold: cannot open a window (%s)\n", noWindow.c_str());
    return kExitError;
  }
  const double windowAt = Seconds(Clock::now());
  render::GlRenderer renderer;
  if (!renderer.Init(window.IsEs(), &engine::Window::GetProcAddress)) {
    std::fprintf(stderr, "skyfold: the renderer could not start on this GL context\n");
    return kExitError;
  }
  // SKYFOLD_MSAA=N sets the samples (0: off), for slow GPUs and for measuring.
  int samples = 4;
  if (const char* m = std::getenv("SKYFOLD_MSAA")) samples = std::clamp(std::atoi(m), 0, 16);
  renderer.SetMultisample(samples, true);
  const double rendererAt = Seconds(Clock::now());
  engine::Log::Line("window: " + window.Describe() + "; " + renderer.Describe());

  // Declared before the world, so they outlive it: components may still play
  // sounds while the world is torn down.
  engine::DesktopServices services;
  WindowApp app(window);

  engine::World world;
  engine::Console console(world, window.RefreshRate());
  engine::InstallDesktopServices(world, services);
  world.services.settings = startup.store.get();
  world.services.app = &app;
  world.services.dataFolder = startup.folder;
  engine::AddDeviceCommands(console, services.sounds, services.pulses);
  game::RegisterMenuCommands(console, services.opened);  // links
  game::BuildScene(world, startup.config);

  const double sceneAt = Seconds(Clock::now());
  renderer.SetFont(std::move(font));
  if (!fontError.empty()) engine::Log::Error(fontError + " (text is left out)");
  render::FrameStats stats;
  int drawW = 0, drawH = 0;
  console.AddCommand("screenshot", [&](const std::vector<std::string>& args, std::ostream& out) {
    return Screenshot(renderer, world, drawW, drawH, args, out);
  });
  console.AddCommand("stats",
                     [&](const std::vector<std::string>& args, std::ostream& out) -> std::string {
                       if (!args.empty()) return "usage: stats";
                       PrintJson(out, {{"stats",
                                        {{"fps", Round2(stats.Fps())},
                                         {"frame_ms_p50", Round2(stats.PercentileMs(50))},
                                         {"frame_ms_p99", Round2(stats.PercentileMs(99))},
                                         {"draw_calls", renderer.DrawCalls()}}}});
                       return "";
                     });
  // Raw events become game input; what the loop must do comes back as signals.
  // The backquote console sees them first and keeps its own keys from the game.
  engine::SdlInputMap inputMap;
  engine::ConsoleOverlay overlay(world, console);
  engine::InputSignals signals;
  window.SetEventHook([&](const SDL_Event& e) {
    const engine::InputSignals s = overlay.Apply(e, inputMap, world.GetInput());
    signals.quit |= s.quit;
    signals.pause |= s.pause;
    signals.resume |= s.resume;
    signals.toggleFullscreen |= s.toggleFullscreen;
    signals.resized |= s.resized;
  });

  std::unique_ptr<WindowScript> script;
  if (options.script) script = std::make_unique<WindowScript>(startup.script, console);

  const int refresh = std::max(window.RefreshRate(), 1);
  Clock::time_point last = Clock::now();
  bool first = true;
  int status = engine::Console::kExitOk;
  while (true) {
    signals = {};
    if (!window.PollEvents() || signals.quit || console.QuitRequested()) break;
    if (signals.toggleFullscreen) window.ToggleFullscreen();
    if (signals.pause) world.AppPause(true);
    if (signals.resume) world.AppPause(false);
    const Clock::time_point start = Clock::now();
    const int pace = app.targetFps > 0 ? std::min(app.targetFps, 1000) : refresh;
    const double period = 1.0 / pace;
    const float dt =
        first ? float(period) : float(std::chrono::duration<double>(start - last).count());
    last = start;
    window.DrawableSize(drawW, drawH);
    int winW = 0, winH = 0;
    window.WindowSize(winW, winH);
    // A minimised window has no size; the layout keeps the last real one.
    if (drawW > 0 && drawH > 0) {
      inputMap.SetSizes(drawW, drawH, winW, winH);
      world.GetInput().SetScreenSize(engine::Vec2(float(drawW), float(drawH)));
    }
    for (engine::Camera* cam : world.cameras)
      cam->aspect = float(drawW) / float(std::max(drawH, 1));
    if (script && !script->Advance(dt)) {
      status = script->Status();
      break;
    }
    world.Tick(dt);
    services.Pump();
    renderer.Draw(world, drawW, drawH);
    window.Swap();
    const Clock::time_point done = Clock::now();
    stats.Record(std::chrono::duration<double, std::milli>(done - start).count(), Seconds(done));
    if (first) {
      auto ms = [](double t) { return std::to_string(int(t * 1000 + 0.5)); };
      engine::Log::Line("window: first frame drawn " + ms(Seconds(done)) +
                        " ms after start (window " + ms(windowAt) + ", renderer " + ms(rendererAt) +
                        ", scene " + ms(sceneAt) + ")");
      first = false;
    }
    // Without vsync (Xvfb, or the game turned it off), or below the display's
    // rate, the loop sleeps out the rest of the frame.
    if (!window.HasVsync() || pace < refresh)
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(period)));
  }
  console.Finish();
  renderer.Shutdown();
  return status;
}

void AddHeadlessRenderCommands(engine::Console& console) {
  // Made on the first screenshot (and again for another size); shared by the
  // commands, freed with the console.
  struct Offscreen {
    std::string failure;
    engine::Window window;
    render::GlRenderer renderer;
    int width = 0, height = 0;
    ~Offscreen() {
      if (renderer.Ready()) renderer.Shutdown();
    }
    bool Ready(int w, int h) {
      if (!failure.empty()) return false;
      if (window.IsOpen() && w == width && h == height) return true;
      if (renderer.Ready()) renderer.Shutdown();
      window.Destroy();
      // Never a window on somebody's desktop: SDL's offscreen driver needs no display.
      if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      engine::WindowOptions o;
      o.hidden = true;
      o.vsync = false;
      o.width = w;
      o.height = h;
      if (const char* es = std::getenv("SKYFOLD_GL"); es && std::string(es) == "es")
        o.preferEs = true;
      if (!window.Create(o)) {
        failure = std::string("no GL context for off-screen drawing (") + SDL_GetError() + ")";
        return false;
      }
      if (!renderer.Init(window.IsEs(), &engine::Window::GetProcAddress)) {
        failure = "the renderer could not start on the off-screen context";
        return false;
      }
      // The atlas survives a new context: the renderer uploads it again.
      if (!renderer.Font()) renderer.SetFont(render::LoadBakedFont());
      width = w;
      height = h;
      return true;
    }
  };
  auto offscreen = std::make_shared<Offscreen>();
  engine::Console* c = &console;
  console.AddCommand(
      "screenshot", [offscreen, c](const std::vector<std::string>& args, std::ostream& out) {
        if (args.empty() || args.size() > 2 || args[0].empty())
          return std::string("usage: screenshot FILE [WIDTHxHEIGHT]");
        engine::World& world = c->GetWorld();
        engine::Input& input = world.GetInput();
        const engine::Vec2 screen = input.ScreenSize();
        int w = std::max(1, int(screen.x)), h = std::max(1, int(screen.y));
        if (args.size() == 2) {
          // Another screen: the UI is laid out for it while the frame is drawn.
          char rest = 0;
          if (std::sscanf(args[1].c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 16 || h < 16 ||
              w > 8192 || h > 8192)
            return "screenshot: a size is WIDTHxHEIGHT, 16 to 8192 pixels each, not " + args[1];
        }
        if (!offscreen->Ready(w, h)) return "screenshot: " + offscreen->failure;
        int dw = 0, dh = 0;
        offscreen->window.DrawableSize(dw, dh);
        input.SetScreenSize(engine::Vec2(float(dw), float(dh)));
        std::vector<float> aspects;
        for (engine::Camera* cam : world.cameras) aspects.push_back(cam->aspect);
        for (engine::Camera* cam : world.cameras) cam->aspect = float(dw) / float(dh);
        const std::string error = Screenshot(offscreen->renderer, world, dw, dh, {args[0]}, out);
        input.SetScreenSize(screen);
        for (size_t i = 0; i < world.cameras.size() && i < aspects.size(); ++i)
          world.cameras[i]->aspect = aspects[i];
        return error;
      });
  console.AddCommand("stats", [](const std::vector<std::string>&, std::ostream&) {
    return std::string("stats: frame timing needs the window (skyfold --window)");
  });
}

}  // namespace app
