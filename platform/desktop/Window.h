#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, or OpenGL ES 3.0
// when core is refused. Portrait 540 x 960 by default, resizable, high-DPI
// aware (sizes for drawing come from the drawable, not the window). Headless
// screenshots use SDL's offscreen driver, which needs no display at all.
//
// The app's frame loop calls PollEvents once a frame; raw SDL events go to the
// hook (input mapping: SdlInputMap), and the window notes a quit itself. The
// loop asks for fullscreen (F11) through ToggleFullscreen; sizes are read
// fresh from DrawableSize each frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace platform {

class ServerScaler;

struct WindowOptions {
  std::string title = "Skyfold";
  int width = 540;  // window points
  int height = 960;
  bool hidden = false;      // for off-screen frames (screenshots)
  bool fullscreen = false;  // desktop-sized borderless
  bool vsync = true;
  // Multisampling of the window itself; 0 for none (dropped by itself if
  // refused). The renderer smooths edges in its own buffer, which costs less to
  // set up and reads back the same on every driver, so the app asks for none.
  int samples = 0;
  // Ask for ES 3.0 straight away (what a phone or a browser gets).
  bool preferEs = false;
};

class Window {
 public:
  using EventHook = std::function<void(const SDL_Event&)>;

  Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Opens the window and makes its context current. False with an error line
  // when no window or context could be made (no display, no driver).
  bool Create(const WindowOptions& options);
  void Destroy();
  bool IsOpen() const { return window_ != nullptr; }

  // True when the context is OpenGL ES (the shaders' dialect).
  bool IsEs() const { return es_; }
  // Whether swaps wait for the display (false under Xvfb, which has no vsync).
  bool HasVsync() const { return vsync_; }
  // Asks for swaps to wait for the display (or not); false when the driver
  // cannot, which is no error.
  bool SetVsync(bool on);
  int Samples() const { return samples_; }
  // The display's refresh rate in Hz (60 when it does not say).
  int RefreshRate() const;
  // Size in pixels to draw at (larger than the window on high-DPI screens).
  void DrawableSize(int& w, int& h) const;
  // Window size in points, the unit of mouse and touch coordinates.
  void WindowSize(int& w, int& h) const;
  // "OpenGL 3.3 core" or "OpenGL ES 3.0", with the driver's video backend.
  std::string Describe() const;
  // SDL's video driver in use ("x11", "wayland", "offscreen", ...); empty before Create.
  std::string VideoDriver() const;

  void Swap();
  // Whether PresentScaled works here: an X11 window whose server scales
  // (see ServerScaler). Opened on first ask.
  bool CanPresentScaled();
  // Instead of Swap: shows a frame smaller than the window (BGRA, rows from
  // the bottom), stretched over the whole drawable by the display server.
  void PresentScaled(const uint8_t* bgra, int w, int h);
  // Delivers pending events (hook first); false once the window was asked to close.
  bool PollEvents();
  void SetEventHook(EventHook hook) { hook_ = std::move(hook); }
  void ToggleFullscreen();
  bool Fullscreen() const { return fullscreen_; }
  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  // For GlRenderer::Init.
  static void* GetProcAddress(const char* name);
  SDL_Window* Handle() const { return window_; }

 private:
  bool TryCreate(const WindowOptions& options, bool es, int samples);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool es_ = false;
  bool vsync_ = false;
  bool fullscreen_ = false;
  bool quit_ = false;
  bool sdlStarted_ = false;
  int samples_ = 0;
  EventHook hook_;
  std::unique_ptr<ServerScaler> scaler_;
  bool scalerTried_ = false;
};

}  // namespace platform
