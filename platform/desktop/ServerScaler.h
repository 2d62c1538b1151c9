#pragma once
// Shows a frame drawn smaller than the window, stretched over it by the X
// server (the RENDER extension, bilinear). On a software renderer the
// stretch then costs the game's own cores nothing, as a browser's compositor
// scales a small canvas: the game reads its small frame back and sends it,
// a quarter of the window's pixels at half scale, instead of stretching and
// sending the whole window. X11 only; elsewhere Open says no and the window
// swaps as usual.

#include <cstdint>

struct SDL_Window;

namespace platform {

class ServerScaler {
 public:
  ServerScaler() = default;
  ServerScaler(const ServerScaler&) = delete;
  ServerScaler& operator=(const ServerScaler&) = delete;
  ~ServerScaler() { Close(); }

  // False (and nothing held) when the window is no X11 window or its server
  // has no RENDER extension.
  bool Open(SDL_Window* window);
  void Close();
  bool IsOpen() const { return display_ != nullptr; }

  // Stretches bgra (w x h, rows from the bottom, as GL reads them) over
  // windowW x windowH pixels of the window; returns once the server has.
  void Present(const uint8_t* bgra, int w, int h, int windowW, int windowH);

 private:
  void* display_ = nullptr;  // Display*, kept opaque so no X11 header leaks out
  unsigned long window_ = 0;
  unsigned long pixmap_ = 0;
  unsigned long source_ = 0;  // the pixmap's picture
  unsigned long target_ = 0;  // the window's picture
  void* gc_ = nullptr;
  void* format_ = nullptr;
  int depth_ = 0;
  int w_ = 0, h_ = 0;
  int windowW_ = 0, windowH_ = 0;
};

}  // namespace platform
