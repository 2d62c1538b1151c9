#pragma once
// What an SDL event means to the game. The mouse's left button and each
// finger become pointers (positions in drawable pixels, origin at the bottom
// left), Space holds the touch control, Escape and the Android back key are
// the back key. What the window loop must do itself comes back as signals.
//
// It keeps a little state so input can never stick: finger ids stay the
// same while a finger is down, key repeats are dropped, and when the window
// loses focus whatever is held is let go (off screen, so no button clicks).

#include <SDL_events.h>
#include <SDL_touch.h>

#include <array>
#include <cstddef>

#include "engine/Input.h"

namespace platform {

// What the window loop acts on; several may come from one event.
struct InputSignals {
  bool quit = false;
  bool pause = false;   // the app went to the background (focus lost, minimised)
  bool resume = false;  // ...and came back
  bool toggleFullscreen = false;
  bool toggleConsole = false;
  bool resized = false;  // the window changed size: read the sizes again
};

// The game input one SDL event makes, in order.
struct MappedInput {
  static constexpr size_t kMax = 16;
  std::array<engine::InputEvent, kMax> events{};
  size_t count = 0;
  void Add(const engine::InputEvent& e) {
    if (count < kMax) events[count++] = e;
  }
};

class SdlInputMap {
 public:
  static constexpr int kMaxFingers = 10;  // pointer ids 1..10; the mouse is 0

  // The drawable in pixels and the window in points (SDL's mouse and touch
  // unit); they differ on high-DPI screens.
  void SetSizes(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);

  // Appends the game input the event makes to out and returns the signals.
  InputSignals Map(const SDL_Event& event, MappedInput& out);
  // Map, with the input queued straight onto the game's input (and its
  // screen size kept equal to the drawable).
  InputSignals Apply(const SDL_Event& event, engine::Input& input);

  // The position queued for a pointer let go when the window loses focus.
  static engine::Vec2 Outside() { return engine::Vec2(-1, -1); }

 private:
  struct Finger {
    bool down = false;
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;
  };
  engine::Vec2 FromWindow(int x, int y) const;
  engine::Vec2 FromNormalised(float x, float y) const;
  int FingerDown(SDL_TouchID touch, SDL_FingerID finger);
  int FingerUp(SDL_TouchID touch, SDL_FingerID finger);
  void LetGo(MappedInput& out);
  void SetBackground(bool background, InputSignals& signals);

  float drawableW_ = 540, drawableH_ = 960;
  float scaleX_ = 1, scaleY_ = 1;  // drawable pixels per window point
  bool mouseDown_ = false;
  bool spaceDown_ = false;
  bool background_ = false;
  std::array<Finger, kMaxFingers> fingers_{};
};

}  // namespace platform
