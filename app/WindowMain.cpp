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

#include "app/Online.h"
#include "app/Startup.h"
#include "engine/Audio.h"
#include "engine/Console.h"
#include "engine/GameServicesTap.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/art/Sounds.h"
#include "game/config/AdsConfig.h"
#include "game/config/Config.h"
#include "game/scene/GameCommands.h"
#include "game/replay/SessionHost.h"
#include "game/scene/Scene.h"
#include "game/services/LocalAdNetwork.h"
#include "platform/common/FileGameServices.h"
#include "platform/common/OsFileStore.h"
#include "platform/desktop/ConsoleOverlay.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/SdlInputMap.h"
#include "platform/desktop/SdlTextPrompt.h"
#include "platform/desktop/Window.h"
#include "render/BakedFont.h"
#include "render/FrameStats.h"
#include "render/GlRenderer.h"
#include "render/RenderCommands.h"
#include "render/ResolutionGovernor.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Taken during static initialisation, as near to the process start as C++ gets.
const Clock::time_point kProcessStart = Clock::now();

constexpr int kExitError = 2;
// A frame catches up at most this many steps (the world's own 0.1 s clamp).
constexpr int kMaxStepsPerFrame = 6;

double Seconds(Clock::time_point t) {
  return std::chrono::duration<double>(t - kProcessStart).count();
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

// A console script played against real frames. Lines are read and checked
// by the console itself, so a script means the same here as headless; only
// `wait` and `frames` let real time or real frames pass.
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
    std::string_view line;
    std::string error;
    while (!console_.QuitRequested() &&
           engine::Console::NextLine(in_, raw, line, lineNo_, error)) {
      engine::Console::TimeRequest time;
      error = console_.ReadTimeRequest(line, time);
      if (error.empty()) {
        using Kind = engine::Console::TimeRequest::Kind;
        if (time.kind == Kind::Frames && time.frames > 0) {
          framesLeft_ = time.frames - 1;
          return true;
        }
        if (time.kind == Kind::Seconds && time.seconds > 0) {
          secondsLeft_ = time.seconds;
          return true;
        }
        if (time.kind != Kind::None) continue;  // no time at all passes
        error = console_.Execute(line, std::cout);
      }
      if (!error.empty()) break;
    }
    if (!error.empty()) {
      engine::Console::ReportError(std::cout, std::cerr, lineNo_, error);
      status_ = kExitError;
    }
    return false;
  }
  int Status() const { return status_; }

 private:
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
  // The sounds take tens of milliseconds to synthesise: the scene asks for
  // them, and once the first frame is out a thread of their own makes them;
  // each is heard once it is there.
  game::SoundFactory::Shared().SetMode(game::SoundSynthesis::OnCall);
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
    if (options.mode != Options::Mode::Window) return kNoWindow;
    std::fprintf(stderr, "skyfold: cannot open a window (%s)\n", noWindow.c_str());
    return kExitError;
  }
  const double windowAt = Seconds(Clock::now());
  render::GlRenderer renderer;
  if (!renderer.Init(window.IsEs(), &engine::Window::GetProcAddress)) {
    std::fprintf(stderr, "skyfold: the renderer could not start on this GL context\n");
    return kExitError;
  }
  // SKYFOLD_MSAA=N caps the samples (0: off), for slow GPUs and for measuring.
  int samples = 4;
  if (const char* m = std::getenv("SKYFOLD_MSAA")) samples = std::clamp(std::atoi(m), 0, 16);
  // What the device sustains: a software renderer starts small, slow frames
  // step down. SKYFOLD_RENDER_SCALE=S fixes the scale instead (for measuring).
  render::ResolutionGovernor governor;
  governor.Start(renderer.RendererName(), samples);
  if (const char* fixed = std::getenv("SKYFOLD_RENDER_SCALE"))
    governor.Fix(float(std::atof(fixed)), std::getenv("SKYFOLD_MSAA") ? samples : -1);
  auto apply = [&](bool firstFrameWithoutSamples) {
    const render::RenderLevel level = governor.Level();
    renderer.SetMultisample(level.samples, firstFrameWithoutSamples);
    renderer.SetRenderScale(level.scale);
  };
  apply(true);
  // A software renderer's smaller frame is stretched by the X server, not here.
  renderer.SetReadBackScaled(governor.Software() && !window.IsEs() && window.CanPresentScaled());
  const double rendererAt = Seconds(Clock::now());
  engine::Log::Line("window: " + window.Describe() + "; " + renderer.Describe());
  engine::Log::Line(governor.Describe());

  // Declared before the world, so they outlive it: components may still play
  // sounds while the world is torn down.
  engine::DesktopServices services;
  // The game's own pages (privacy policy, licences) open as local files.
  services.links.SetPagesFolder(std::string(SKYFOLD_ASSETS) + "/pages");
  game::LocalAdNetwork ads(game::AdNetworkSettings(startup.config));
  engine::ClockShift clock(&services.clock);  // the console's `clock` moves it
  WindowApp app(window);
  const auto gameServices =
      engine::FileGameServices::Open(startup.folder + "/services.txt", &services.clock);
  engine::GameServicesTap servicesTap(gameServices.get());
  Online online;
  StartOnline(options, startup, &clock, online);
  engine::SdlTextPrompt prompt;

  engine::World world;
  engine::Console console(world, window.RefreshRate());
  engine::InstallDesktopServices(world, services);
  world.services.settings = startup.store.get();
  world.services.app = &app;
  world.services.gameServices = &servicesTap;
  world.services.dataFolder = startup.folder;
  world.services.files = &engine::OsFileStore::Shared();
  world.services.ads = &ads;
  world.services.online = online.client.get();
  world.services.prompt = &prompt;
  ads.Attach(world);
  world.services.clock = &clock;
  game::RegisterGameCommands(console, {services.sounds, services.pulses, &servicesTap, &ads, &clock,
                                     &services.opened, online.client.get()});
  // The daily tower and "Watch best run" move the world to another session.
  game::SessionHost sessions(world, startup.config, [&ads](engine::World& w) { ads.Attach(w); });
  sessions.BuildFirst();
  console.SetAfterFrame([&sessions] { sessions.Update(); });

  const double sceneAt = Seconds(Clock::now());
  renderer.SetFont(std::move(font));
  if (!fontError.empty()) engine::Log::Error(fontError + " (text is left out)");
  render::FrameStats stats;
  int drawW = 0, drawH = 0;
  console.AddCommand("screenshot", [&](const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 1 || args[0].empty()) return std::string("usage: screenshot FILE");
    return render::Screenshot(renderer, world, drawW, drawH, args[0], out);
  });
  render::AddStatsCommand(console, stats, renderer);
  // Raw events become game input; what the loop must do comes back as signals.
  // The backquote console sees them first and keeps its own keys from the game.
  engine::SdlInputMap inputMap;
  engine::ConsoleOverlay overlay(world, console);
  engine::InputSignals signals;
  window.SetEventHook([&](const SDL_Event& e) {
    // While a name is typed the keyboard is the prompt's, not the game's.
    if (prompt.Apply(e)) return;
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
  double stepDebt = 0;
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
    auto applyAspect = [&] { world.SetCameraAspect(float(drawW) / float(std::max(drawH, 1))); };
    applyAspect();
    if (script && !script->Advance(dt)) {
      status = script->Status();
      break;
    }
    // Fixed steps of the display's period, however long the frame really
    // took, so a session replays exactly: the accumulator rounds to the
    // nearest step, so the small jitter of a steady display ticks once a frame.
    stepDebt += dt;
    int steps = int(std::floor(stepDebt / period + 0.5));
    stepDebt -= steps * period;
    if (steps > kMaxStepsPerFrame) {
      steps = kMaxStepsPerFrame;
      stepDebt = 0;  // after a stall, carry on from now instead of racing
    }
    for (int i = 0; i < steps; ++i) {
      world.Tick(float(period));
      if (sessions.Update()) applyAspect();  // a new session's cameras
    }
    services.Pump();
    renderer.Draw(world, drawW, drawH);
    if (const render::GlRenderer::SmallFrame f = renderer.ReadBack(); f.width > 0)
      window.PresentScaled(f.bgra, f.width, f.height);
    else
      window.Swap();
    const Clock::time_point done = Clock::now();
    const double frameMs = std::chrono::duration<double, std::milli>(done - start).count();
    stats.Record(frameMs, Seconds(done));
    if (governor.Observe(frameMs)) {
      apply(false);
      engine::Log::Line(governor.Describe());
    }
    if (first) {
      game::SoundFactory::Shared().SetMode(game::SoundSynthesis::OnThread);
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

}  // namespace app
