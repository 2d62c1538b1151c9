#include "platform/desktop/ServerScaler.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>

namespace platform {

bool ServerScaler::Open(SDL_Window* window) {
  Close();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  Display* dpy = info.info.x11.display;
  int event = 0, error = 0;
  if (!dpy || !XRenderQueryExtension(dpy, &event, &error)) return false;
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, info.info.x11.window, &a)) return false;
  XRenderPictFormat* format = XRenderFindVisualFormat(dpy, a.visual);
  // The frame's bytes go straight into the pixmap: a 24-bit visual of
  // 32-bit pixels, red in the third byte, which BGRA rows are.
  if (!format || a.depth != 24 || format->direct.red != 16 || format->direct.blue != 0)
    return false;
  display_ = dpy;
  window_ = info.info.x11.window;
  format_ = format;
  depth_ = a.depth;
  target_ = XRenderCreatePicture(dpy, window_, format, 0, nullptr);
  gc_ = XCreateGC(dpy, window_, 0, nullptr);
  return true;
}

void ServerScaler::Close() {
  if (!display_) return;
  Display* dpy = static_cast<Display*>(display_);
  if (source_) XRenderFreePicture(dpy, source_);
  if (pixmap_) XFreePixmap(dpy, pixmap_);
  if (target_) XRenderFreePicture(dpy, target_);
  if (gc_) XFreeGC(dpy, static_cast<GC>(gc_));
  XFlush(dpy);
  display_ = nullptr;
  window_ = pixmap_ = source_ = target_ = 0;
  gc_ = format_ = nullptr;
  depth_ = w_ = h_ = windowW_ = windowH_ = 0;
}

void ServerScaler::Present(const uint8_t* bgra, int w, int h, int windowW, int windowH) {
  if (!display_ || !bgra || w <= 0 || h <= 0 || windowW <= 0 || windowH <= 0) return;
  Display* dpy = static_cast<Display*>(display_);
  if (w != w_ || h != h_) {
    if (source_) XRenderFreePicture(dpy, source_);
    if (pixmap_) XFreePixmap(dpy, pixmap_);
    pixmap_ = XCreatePixmap(dpy, window_, unsigned(w), unsigned(h), unsigned(depth_));
    source_ =
        XRenderCreatePicture(dpy, pixmap_, static_cast<XRenderPictFormat*>(format_), 0, nullptr);
    XRenderSetPictureFilter(dpy, source_, const_cast<char*>(FilterBilinear), nullptr, 0);
    w_ = w;
    h_ = h;
    windowW_ = 0;  // the transform goes with the picture
  }
  // An image over the caller's bytes, made and let go here: no copy, and
  // nothing kept that could outlive them.
  XImage image{};
  image.width = w;
  image.height = h;
  image.format = ZPixmap;
  image.data = reinterpret_cast<char*>(const_cast<uint8_t*>(bgra));
  image.byte_order = LSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = LSBFirst;
  image.bitmap_pad = 32;
  image.depth = depth_;
  image.bytes_per_line = w * 4;
  image.bits_per_pixel = 32;
  image.red_mask = 0xff0000;
  image.green_mask = 0xff00;
  image.blue_mask = 0xff;
  if (!XInitImage(&image)) return;
  XPutImage(dpy, pixmap_, static_cast<GC>(gc_), &image, 0, 0, 0, 0, unsigned(w), unsigned(h));
  if (windowW != windowW_ || windowH != windowH_) {
    // Window pixel (x, y) samples the frame at (x w / W, h - y h / H): GL's
    // rows run from the bottom, the window's from the top.
    XTransform t = {{{XDoubleToFixed(double(w) / windowW), 0, 0},
                     {0, XDoubleToFixed(-double(h) / windowH), XDoubleToFixed(h)},
                     {0, 0, XDoubleToFixed(1)}}};
    XRenderSetPictureTransform(dpy, source_, &t);
    windowW_ = windowW;
    windowH_ = windowH;
  }
  XRenderComposite(dpy, PictOpSrc, source_, None, target_, 0, 0, 0, 0, 0, 0, unsigned(windowW),
                   unsigned(windowH));
  // Waits for the server: frames never queue up behind it, and the frame's
  // time counts the stretch, though another core does it.
  XSync(dpy, False);
}

}  // namespace platform
