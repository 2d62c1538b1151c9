#include "platform/desktop/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "platform/desktop/ServerScaler.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <vector>
#endif

namespace platform {

namespace {

// Sanitizer builds only. The GL driver and the X libraries that SDL loads
// keep some memory for the life of the process, and SDL unloads them before
// the leak check runs: that memory then looks leaked, from frames with no
// name that no suppression could match. Pinned, they stay loaded, what they
// hold stays reachable, and any real leak in them is reported by name.
void KeepLibrariesForLeakReports() {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0])
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  // Opened after the walk: the loader's lock is held during it.
  for (const std::string& name : names)
    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// Where Wayland cannot be reached at all, SDL's probe of it only prints
// libwayland's complaint about XDG_RUNTIME_DIR, so the probe goes without it:
// the video driver hint (unless the user gave one) lists SDL's drivers in their
// own order minus Wayland, for this one start-up. Without XDG_RUNTIME_DIR the
// client finds a compositor only through an absolute WAYLAND_DISPLAY; the
// variable itself is left alone, since the user's programs read it too. True
// when the hint was set (and must be reset once the driver is chosen).
bool SkipWaylandProbe() {
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) return false;  // the user's choice, or the caller's
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((runtime && *runtime) || (wayland && wayland[0] == '/')) return false;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (!name || std::string_view(name) == "wayland") continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  return !drivers.empty() && SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

bool Window::TryCreate(const WindowOptions& o, bool es, int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  if (!es) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             o.width, o.height, flags);
  if (!window_) return false;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  es_ = es;
  samples_ = samples;
  fullscreen_ = o.fullscreen;
  return true;
}

bool Window::Create(const WindowOptions& o) {
  Destroy();
  quit_ = false;
  const bool skipWayland = SkipWaylandProbe();
  const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (skipWayland) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (started != 0) {
    engine::Log::Error(std::string("window: no video driver: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  // Core first (desktop), then ES (what phones, browsers and some EGL setups
  // give); each with multisampling, then without if the visual is refused.
  const bool order[2] = {o.preferEs, !o.preferEs};
  std::string why;
  auto attempt = [&](bool es, int samples) {
    if (TryCreate(o, es, samples)) return true;
    why += std::string(es ? " ES 3.0" : " core 3.3") +
           (samples ? " x" + std::to_string(samples) : "") + ": " + SDL_GetError() + ";";
    return false;
  };
  for (bool es : order) {
    if (attempt(es, o.samples)) break;
    if (o.samples > 0 && attempt(es, 0)) break;
  }
  if (!window_) {
    engine::Log::Error("window: no OpenGL context:" + why);
    Destroy();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  // Some drivers cannot wait for the display (Xvfb); the app then paces itself.
  // Off screen there is no display to wait for, and a swap interval there
  // only stalls each swap.
  const bool offscreen = VideoDriver() == "offscreen";
  vsync_ = o.vsync && !offscreen && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  return true;
}

Window::Window() = default;

Window::~Window() {
  Destroy();
}

void Window::Destroy() {
  scaler_.reset();
  scalerTried_ = false;
  if (window_) KeepLibrariesForLeakReports();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdlStarted_ = false;
}

bool Window::SetVsync(bool on) {
  if (!window_) return false;
  if (on && VideoDriver() == "offscreen") return false;
  const bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
  vsync_ = on && ok;
  return ok;
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

void Window::DrawableSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void Window::WindowSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
}

std::string Window::Describe() const {
  if (!window_) return "no window";
  std::string s = es_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  if (samples_ > 0) s += ", " + std::to_string(samples_) + "x MSAA";
  s += vsync_ ? ", vsync" : ", no vsync";
  const char* driver = SDL_GetCurrentVideoDriver();
  s += std::string(", video driver ") + (driver ? driver : "?");
  if (scaler_) s += ", small frames stretched by the X server";
  return s;
}

std::string Window::VideoDriver() const {
  const char* driver = window_ ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver ? driver : "";
}

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

bool Window::CanPresentScaled() {
  if (!window_) return false;
  if (!scalerTried_) {
    scalerTried_ = true;
    auto scaler = std::make_unique<ServerScaler>();
    if (scaler->Open(window_)) scaler_ = std::move(scaler);
  }
  return scaler_ != nullptr;
}

void Window::PresentScaled(const uint8_t* bgra, int w, int h) {
  if (!CanPresentScaled()) return;
  int drawW = 0, drawH = 0;
  DrawableSize(drawW, drawH);
  scaler_->Present(bgra, w, h, drawW, drawH);
}

bool Window::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (hook_) hook_(e);
    if (e.type == SDL_QUIT) quit_ = true;
  }
  return !quit_;
}

void Window::ToggleFullscreen() {
  if (!window_) return;
  const bool want = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = want;
}

void* Window::GetProcAddress(const char* name) {
  return SDL_GL_GetProcAddress(name);
}

}  // namespace platform
