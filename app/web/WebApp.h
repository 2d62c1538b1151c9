#pragma once
// The game in a browser tab: the same world, scene and World::Tick as every
// other platform, driven by the page's animation frames.
//
// The runner (app/Runner.h) owns the game and the frame's order; each
// animation frame is one of its frames. The browser's part: the canvas follows
// the window's size and pixel ratio, input queued by the HTML5 event handlers
// is the game's input, the renderer draws into the WebGL2 canvas, new log
// lines go to the browser console, and one copy of the persistent folder to
// IndexedDB starts if anything was flushed during the frame.
//
// Touches are pointers (each finger its own; the engine makes the first one
// down the touch), the left mouse button is one more pointer, Space holds the
// touch control and Escape is the back key. The sound starts at the first
// gesture. Hiding the page pauses the game and saves; leaving it quits it the
// way closing the app does.

#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/Runner.h"
#include "engine/Services.h"

namespace app {

class WebApp final : public engine::AppControl, public FrontEnd {
 public:
  WebApp();
  ~WebApp() override;
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // Builds the game on the page's canvas. False (with an error line) when the
  // browser cannot run it: no WebGL2, or a bad configuration.
  bool Start();
  // One animation frame.
  void Frame();

  // The browser's part of the runner's frame.
  bool PollInput(engine::World& world) override;
  double Now() override;
  double Step() override;
  FrameSize Sizes() override;
  void Pump() override;
  void Present(const engine::World& world, FrameSize size) override;
  void Measured(const FrameTiming& timing) override;
  void Pace(const FrameTiming& timing) override;

  // A browser tab cannot close itself: the quit saves as quitting does and
  // the game carries on.
  void Quit() override;

  // Page life: hidden or shown again, left (the tab closes, navigates away or
  // goes into the back-forward cache), and brought back from that cache.
  void PageVisible(bool visible);
  void PageLeft();
  void PageReturned();

  // For the page and the browser test (Module.skyfold): JSON texts.
  std::string Command(std::string_view line);
  std::string RectOf(std::string_view name);
  std::string Graphics() const;
  int64_t FramesDrawn() const;

 private:
  struct State;

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
  static EM_BOOL OnContextLost(int type, const void* reserved, void* self);
  static EM_BOOL OnContextRestored(int type, const void* reserved, void* self);

  bool StartGraphics();
  void InstallEvents();
  // A gesture the browser counts as the player's: sound may start now.
  void Gesture();
  // Sizes the canvas to the page's CSS size and the pixel ratio.
  FrameSize MeasureCanvas();
  // Measures the canvas and gives the world the size at once.
  void FollowCanvasSize();
  // Picks the drawing scale and samples for this GPU, and applies them.
  void StartScaling();
  void ApplyScaling();
  void PrintNewLogLines();
  // Writes the store and copies the folder now, not at the end of the frame.
  void SaveNow();

  std::unique_ptr<State> s_;
};

}  // namespace app
