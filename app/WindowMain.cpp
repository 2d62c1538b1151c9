// The window client's frame loop. One frame: events (the hook maps them to
// input), layout size, World::Tick with the real frame time, Draw, swap. With
// vsync the swap paces the loop; without (Xvfb, some drivers) the loop sleeps
// to the display's rate. A --script runs console lines between frames; its
// `wait` and `frames` let real frames pass instead of simulated ones.
#include "app/WindowMain.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Headless.h"
#include "engine/Audio.h"
#include "engine/AudioTap.h"
#include "engine/Console.h"
#include "engine/DeviceCommands.h"
#include "engine/HapticsTap.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/scene/Config.h"
#include "game/scene/Scene.h"
#include "platform/common/DataFolder.h"
#include "platform/common/SqliteSettingsStore.h"
#include "platform/common/SystemClock.h"
#include "platform/desktop/Window.h"
#include "render/FontAtlas.h"
#include "render/FrameStats.h"
#include "render/GlRenderer.h"
#include "render/PngWriter.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Taken during static initialisation, as near to the process start as C++ gets.
const Clock::time_point kProcessStart = Clock::now();

constexpr int kExitError = 2;
constexpr const char* kFontFile = "DejaVuSans-Bold.ttf";

double Seconds(Clock::time_point t) {
  return std::chrono::duration<double>(t - kProcessStart).count();
}

// Next to the executable first (the build copies it there), then where the
// system keeps it.
std::vector<std::string> FontPaths() {
  std::vector<std::string> paths;
  if (char* base = SDL_GetBasePath()) {
    paths.push_back(std::string(base) + "assets/fonts/" + kFontFile);
    SDL_free(base);
  }
#ifdef SKYFOLD_SYSTEM_FONT_DIR
  paths.push_back(std::string(SKYFOLD_SYSTEM_FONT_DIR) + "/" + kFontFile);
#endif
  return paths;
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

// The quit the game asks for (the back key in the menu) closes the window.
class WindowQuit final : public engine::AppControl {
 public:
  explicit WindowQuit(engine::Window& window) : window_(window) {}
  void Quit() override { window_.RequestQuit(); }

 private:
  engine::Window& window_;
};

// The smallest useful mapping of raw events to game input: mouse and touch
// become pointers (y flipped, in drawable pixels), space holds the touch
// control, Escape and the Android back key are the back key. A fuller
// mapping can replace it through Window::SetEventHook.
void MapInput(const SDL_Event& e, engine::Window& window, engine::World& world) {
  engine::Input& in = world.GetInput();
  int ww = 0, wh = 0, dw = 0, dh = 0;
  window.WindowSize(ww, wh);
  window.DrawableSize(dw, dh);
  auto toScreen = [&](float x, float y) {
    const float sx = ww > 0 ? float(dw) / float(ww) : 1, sy = wh > 0 ? float(dh) / float(wh) : 1;
    return engine::Vec2(x * sx, float(dh) - y * sy);
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        in.QueuePointerDown(0, toScreen(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        in.QueuePointerUp(0, toScreen(float(e.button.x), float(e.button.y)));
      break;
    case SDL_FINGERDOWN:
      in.QueuePointerDown(1 + int(e.tfinger.fingerId & 0xFFFF),
                          engine::Vec2(e.tfinger.x * float(dw), (1 - e.tfinger.y) * float(dh)));
      break;
    case SDL_FINGERUP:
      in.QueuePointerUp(1 + int(e.tfinger.fingerId & 0xFFFF),
                        engine::Vec2(e.tfinger.x * float(dw), (1 - e.tfinger.y) * float(dh)));
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_SPACE) in.QueueTouchPress();
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) in.QueueBack();
      break;
    case SDL_KEYUP:
      if (e.key.keysym.sym == SDLK_SPACE) in.QueueTouchRelease();
      break;
    default:
      break;
  }
}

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
  // The font's distance field takes a while; it bakes while the window opens.
  std::future<std::unique_ptr<render::FontAtlas>> font =
      std::async(std::launch::async, [] { return render::FontAtlas::Load(FontPaths()); });

  const std::optional<std::string> folder = engine::ResolveDataFolderOrReport(options.data);
  if (!folder) return engine::kDataFolderExitCode;
  std::ifstream scriptFile;
  if (options.script) {
    scriptFile.open(*options.script);
    if (!scriptFile) {
      std::fprintf(stderr, "skyfold: cannot read the script %s\n", options.script->c_str());
      return kExitError;
    }
  }
  std::string error;
  const std::optional<game::Config> config = game::LoadConfig(game::DefaultConfigPath(), error);
  if (!config) {
    std::fprintf(stderr, "skyfold: %s\n", error.c_str());
    return kExitError;
  }
  engine::Log::SetEcho(true);
  if (options.seed)
    engine::Random::Seed(*options.seed);
  else
    engine::Random::SeedFromClock();

  engine::Window window;
  engine::WindowOptions wo;
  if (const char* es = std::getenv("SKYFOLD_GL"); es && std::string(es) == "es") wo.preferEs = true;
  if (!window.Create(wo)) {
    // Asked for by name, a window that cannot open is an error; as the mere
    // default it gives way to the attract mode.
    if (options.mode != Options::Mode::Window) return RunHeadless(options);
    std::fprintf(stderr, "skyfold: cannot open a window (%s)\n", SDL_GetError());
    return kExitError;
  }
  const double windowAt = Seconds(Clock::now());
  render::GlRenderer renderer;
  if (!renderer.Init(window.IsEs(), &engine::Window::GetProcAddress)) {
    std::fprintf(stderr, "skyfold: the renderer could not start on this GL context\n");
    return kExitError;
  }
  renderer.SetMultisample(4, true);
  const double rendererAt = Seconds(Clock::now());
  engine::Log::Line("window: " + window.Describe() + "; " + renderer.Describe());

  // Declared before the world, so they outlive it (as in the headless runner).
  // Sound, haptics and links are the recording doubles until the desktop's
  // own devices are wired in here.
  std::unique_ptr<engine::SqliteSettingsStore> store =
      engine::SqliteSettingsStore::Open(*folder + "/settings.db");
  engine::SystemClock clock;
  engine::RecordingHaptics haptics;
  engine::RecordingLinks links;
  engine::RecordingAudioDevice audio;
  engine::AudioTap audioTap(&audio);
  engine::HapticsTap hapticsTap(&haptics);
  WindowQuit quit(window);

  engine::World world;
  engine::Console console(world, window.RefreshRate());
  world.services.settings = store.get();
  world.services.clock = &clock;
  world.services.links = &links;
  world.services.haptics = &hapticsTap;
  world.services.app = &quit;
  world.services.audio = &audioTap;
  world.services.dataFolder = *folder;
  engine::AddDeviceCommands(console, audioTap, hapticsTap);
  game::BuildScene(world, *config);

  const double sceneAt = Seconds(Clock::now());
  renderer.SetFont(font.get());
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
  window.SetEventHook([&](const SDL_Event& e) { MapInput(e, window, world); });

  std::unique_ptr<WindowScript> script;
  if (options.script) script = std::make_unique<WindowScript>(scriptFile, console);

  const double period = 1.0 / std::max(window.RefreshRate(), 1);
  Clock::time_point last = Clock::now();
  bool first = true;
  int status = engine::Console::kExitOk;
  while (window.PollEvents() && !console.QuitRequested()) {
    const Clock::time_point start = Clock::now();
    const float dt =
        first ? float(period) : float(std::chrono::duration<double>(start - last).count());
    last = start;
    window.DrawableSize(drawW, drawH);
    world.GetInput().SetScreenSize(engine::Vec2(float(drawW), float(drawH)));
    for (engine::Camera* cam : world.cameras)
      cam->aspect = float(drawW) / float(std::max(drawH, 1));
    if (script && !script->Advance(dt)) {
      status = script->Status();
      break;
    }
    world.Tick(dt);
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
    if (!window.HasVsync())
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(period)));
  }
  console.Finish();
  renderer.Shutdown();
  return status;
}

void AddHeadlessRenderCommands(engine::Console& console) {
  // Made on the first screenshot; shared by the two commands, freed with the console.
  struct Offscreen {
    bool tried = false;
    std::string failure;
    engine::Window window;
    render::GlRenderer renderer;
    ~Offscreen() {
      if (renderer.Ready()) renderer.Shutdown();
    }
    bool Ready(engine::World& world) {
      if (tried) return failure.empty();
      tried = true;
      // Never a window on somebody's desktop: SDL's offscreen driver needs no display.
      if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      engine::WindowOptions o;
      o.hidden = true;
      o.vsync = false;
      const engine::Vec2 size = world.GetInput().ScreenSize();
      o.width = std::max(1, int(size.x));
      o.height = std::max(1, int(size.y));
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
      renderer.SetFont(render::FontAtlas::Load(FontPaths()));
      return true;
    }
  };
  auto offscreen = std::make_shared<Offscreen>();
  engine::Console* c = &console;
  console.AddCommand("screenshot",
                     [offscreen, c](const std::vector<std::string>& args, std::ostream& out) {
                       if (args.size() != 1 || args[0].empty())
                         return std::string("usage: screenshot FILE");
                       engine::World& world = c->GetWorld();
                       if (!offscreen->Ready(world)) return "screenshot: " + offscreen->failure;
                       int w = 0, h = 0;
                       offscreen->window.DrawableSize(w, h);
                       return Screenshot(offscreen->renderer, world, w, h, args, out);
                     });
  console.AddCommand("stats", [](const std::vector<std::string>&, std::ostream&) {
    return std::string("stats: frame timing needs the window (skyfold --window)");
  });
}

}  // namespace app
