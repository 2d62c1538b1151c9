#pragma once
// Input queued by the platform (or the console) between frames. The first step
// of World::Tick turns it into UI events: buttons, the touch control, the back key.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct InputEvent {
  enum class Kind : uint8_t {
    PointerDown,   // a finger or the mouse went down at `screen`
    PointerUp,     // ...and came up
    TouchPress,    // the touch control goes down, wherever it is
    TouchRelease,  // the touch control comes up
    TapObject,     // a finger taps the button object `objectId`
    Back,          // the device back key
  };
  Kind kind;
  int pointerId = 0;
  Vec2 screen{0};
  uint32_t objectId = 0;
};

class Input {
 public:
  Input() { queue_.reserve(64); }
  void Queue(const InputEvent& e) { queue_.push_back(e); }
  void QueuePointerDown(int id, Vec2 screen) { Queue({InputEvent::Kind::PointerDown, id, screen}); }
  void QueuePointerUp(int id, Vec2 screen) { Queue({InputEvent::Kind::PointerUp, id, screen}); }
  void QueueTouchPress() { Queue({InputEvent::Kind::TouchPress}); }
  void QueueTouchRelease() { Queue({InputEvent::Kind::TouchRelease}); }
  void QueueBack() { Queue({InputEvent::Kind::Back}); }
  void QueueTap(uint32_t objectId) { Queue({InputEvent::Kind::TapObject, 0, Vec2(0), objectId}); }

  // The back key went down in this frame.
  bool BackKeyDown() const { return backDown_; }
  // Screen size in pixels, for laying out the UI and hit-testing pointers.
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 s) { screenSize_ = s; }
  // Whether the touch control is held (by a pointer or the console).
  bool TouchHeld() const { return touchHeld_; }

 private:
  friend class World;
  friend void ProcessInput(class World& world);
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> frame_;  // the events being processed this frame
  bool backDown_ = false;
  bool touchHeld_ = false;
  int touchPointer_ = -1;
  uint32_t pressedButton_ = 0;
  int pressedPointer_ = -1;
  Vec2 screenSize_{540, 960};
};

// Turns this frame's queued events into button clicks and touch calls.
void ProcessInput(World& world);

}  // namespace engine
