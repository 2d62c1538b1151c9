// The window's front end: SDL2's window and events, the GL renderer, the
// desktop's devices. The runner (app/Runner.h) owns the game and the frame's
// order; this file opens the window, starts the renderer and does the
// window's part of each frame. With vsync the swap paces the loop; without
// (Xvfb, some drivers) the loop sleeps to the display's rate.
#include "app/WindowMain.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Online.h"
#include "app/Runner.h"
#include "app/Startup.h"
#include "engine/Audio.h"
#include "engine/Console.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "game/art/Sounds.h"
#include "game/config/Config.h"
#include "game/scene/Scene.h"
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

double Seconds(Clock::time_point t) {
  return std::chrono::duration<double>(t - kProcessStart).count();
}

// What the game asks of the app: its quit (the back key in the menu) closes
// the window; vertical sync and a target frame rate pace the loop.
class WindowApp final : public engine::AppControl {
 public:
  explicit WindowApp(platform::Window& window) : window_(window) {}
  void Quit() override { window_.RequestQuit(); }
  void SetTargetFrameRate(int fps) override { targetFps = fps; }
  void SetVSync(int count) override { window_.SetVsync(count > 0); }
  int targetFps = -1;  // 0 or less: the display's rate

 private:
  platform::Window& window_;
};

// The window's part of each frame: SDL's events, the drawable size, the GL
// renderer and the swap, the frame stats and the resolution governor, and
// the sleep where vertical sync does not pace the loop.
class WindowFrontEnd final : public FrontEnd {
 public:
  struct StartTimes {
    double window = 0, renderer = 0, scene = 0;  // seconds after the process start
  };

  WindowFrontEnd(platform::Window& window, WindowApp& app, platform::DesktopServices& services,
                 render::GlRenderer& renderer, render::ResolutionGovernor& governor,
                 std::function<void(bool)> applyLevel, platform::SdlTextPrompt& prompt,
                 engine::World& world, engine::Console& console)
      : window_(window),
        app_(app),
        services_(services),
        renderer_(renderer),
        governor_(governor),
        applyLevel_(std::move(applyLevel)),
        console_(console),
        overlay_(world, console),
        refresh_(std::max(window.RefreshRate(), 1)) {
    // Raw events become game input; what the loop must do comes back as
    // signals. The backquote console sees them first and keeps its own keys
    // from the game.
    window_.SetEventHook([this, &prompt, &world](const SDL_Event& e) {
      // While a name is typed the keyboard is the prompt's, not the game's.
      if (prompt.Apply(e)) return;
      const platform::InputSignals s = overlay_.Apply(e, inputMap_, world.GetInput());
      signals_.quit |= s.quit;
      signals_.pause |= s.pause;
      signals_.resume |= s.resume;
      signals_.toggleFullscreen |= s.toggleFullscreen;
      signals_.resized |= s.resized;
    });
  }

  bool PollInput(engine::World& world) override {
    signals_ = {};
    if (!window_.PollEvents() || signals_.quit || console_.QuitRequested()) return false;
    if (signals_.toggleFullscreen) window_.ToggleFullscreen();
    if (signals_.pause) world.AppPause(true);
    if (signals_.resume) world.AppPause(false);
    return true;
  }
  double Now() override { return Seconds(Clock::now()); }
  double Step() override {
    pace_ = app_.targetFps > 0 ? std::min(app_.targetFps, 1000) : refresh_;
    return 1.0 / pace_;
  }
  FrameSize Sizes() override {
    window_.DrawableSize(draw_.width, draw_.height);
    int winW = 0, winH = 0;
    window_.WindowSize(winW, winH);
    if (draw_.width > 0 && draw_.height > 0)
      inputMap_.SetSizes(draw_.width, draw_.height, winW, winH);
    return draw_;
  }
  void Pump() override { services_.Pump(); }
  void Present(const engine::World& world, FrameSize size) override {
    renderer_.Draw(world, size.width, size.height);
    if (const render::GlRenderer::SmallFrame f = renderer_.ReadBack(); f.width > 0)
      window_.PresentScaled(f.bgra, f.width, f.height);
    else
      window_.Swap();
  }
  void Measured(const FrameTiming& t) override {
    const double frameMs = (t.end - t.start) * 1000;
    stats.Record(frameMs, t.end);
    if (governor_.Observe(frameMs)) {
      applyLevel_(false);
      engine::Log::Line(governor_.Describe());
    }
    if (t.number == 1) {
      game::SoundFactory::Shared().SetMode(game::SoundSynthesis::OnThread);
      auto ms = [](double s) { return std::to_string(int(s * 1000 + 0.5)); };
      engine::Log::Line("window: first frame drawn " + ms(t.end) + " ms after start (window " +
                        ms(startTimes.window) + ", renderer " + ms(startTimes.renderer) + ", scene " +
                        ms(startTimes.scene) + ")");
    }
  }
  // Without vsync (Xvfb, or the game turned it off), or below the display's
  // rate, the loop sleeps out the rest of the frame.
  void Pace(const FrameTiming& t) override {
    if (!window_.HasVsync() || pace_ < refresh_)
      std::this_thread::sleep_until(
          kProcessStart +
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(t.start + t.step)));
  }

  FrameSize DrawSize() const { return draw_; }

  render::FrameStats stats;
  StartTimes startTimes;

 private:
  platform::Window& window_;
  WindowApp& app_;
  platform::DesktopServices& services_;
  render::GlRenderer& renderer_;
  render::ResolutionGovernor& governor_;
  std::function<void(bool)> applyLevel_;
  engine::Console& console_;
  platform::SdlInputMap inputMap_;
  platform::ConsoleOverlay overlay_;
  platform::InputSignals signals_;
  const int refresh_;
  int pace_ = 1;
  FrameSize draw_;
};

// Opens the window: 0, or the status to end with (kNoWindow where the window
// was only the default).
int OpenWindow(const Options& options, platform::Window& window) {
  platform::WindowOptions wo;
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
  if (noWindow.empty()) return 0;
  // Asked for by name, a window that cannot open is an error; as the mere
  // default it gives way to the attract mode.
  if (options.mode != Options::Mode::Window) return kNoWindow;
  std::fprintf(stderr, "skyfold: cannot open a window (%s)\n", noWindow.c_str());
  return kExitError;
}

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

  platform::Window window;
  if (const int status = OpenWindow(options, window)) return status;
  const double windowAt = Seconds(Clock::now());
  render::GlRenderer renderer;
  if (!renderer.Init(window.IsEs(), &platform::Window::GetProcAddress)) {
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
  // A software renderer's smaller frame is stretched by the X server, not here.
  renderer.SetReadBackScaled(governor.Software() && !window.IsEs() && window.CanPresentScaled());
  const double rendererAt = Seconds(Clock::now());
  engine::Log::Line("window: " + window.Describe() + "; " + renderer.Describe());
  engine::Log::Line(governor.Describe());

  // Declared before the runner, so they outlive its world: components may
  // still play sounds while it is torn down.
  platform::DesktopServices services;
  // The game's own pages (privacy policy, licences) open as local files.
  services.links.SetPagesFolder(std::string(SKYFOLD_ASSETS) + "/pages");
  WindowApp app(window);
  Online online;
  platform::SdlTextPrompt prompt;

  Runner runner({.settings = startup.store.get(),
                 .clock = &services.clock,
                 .audio = &services.audio,
                 .haptics = &services.haptics,
                 .links = &services.links,
                 .app = &app,
                 .prompt = &prompt,
                 .dataFolder = startup.folder,
                 .online = OnlineFactory(options, startup, online)},
                startup.config, window.RefreshRate());
  engine::World& world = runner.GetWorld();
  runner.Start();

  const double sceneAt = Seconds(Clock::now());
  renderer.SetFont(std::move(font));
  if (!fontError.empty()) engine::Log::Error(fontError + " (text is left out)");
  WindowFrontEnd front(window, app, services, renderer, governor, apply, prompt, world,
                       runner.GetConsole());
  front.startTimes = {windowAt, rendererAt, sceneAt};
  engine::Console& console = runner.GetConsole();
  console.AddCommand("screenshot", [&](const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 1 || args[0].empty()) return std::string("usage: screenshot FILE");
    const FrameSize size = front.DrawSize();
    return render::Screenshot(renderer, world, size.width, size.height, args[0], out);
  });
  render::AddStatsCommand(console, front.stats, renderer);

  if (options.script) runner.PlayScript(startup.script);
  const int status = runner.Run(front);
  renderer.Shutdown();
  return status;
}

}  // namespace app
