#pragma once
// Input queued by the platform (or the console) between frames. The first step
// of World::Tick turns it into UI events: buttons, the touch control, the back key.
// Screen positions are pixels with the origin at the bottom left, y up (the
// platform flips its window coordinates before queueing).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class UIElement;
class Button;
class GameObject;

struct InputEvent {
  enum class Kind : uint8_t {
    PointerDown,   // a finger or the mouse went down at `screen`
    PointerUp,     // ...and came up
    TouchPress,    // the touch control goes down, wherever it is
    TouchRelease,  // the touch control comes up
    TapObject,     // a finger taps the button object `objectId`
    Back,          // the device back key
    TapPath,       // a finger taps the button found at `path` when the event is processed
  };
  Kind kind;
  int pointerId = 0;
  Vec2 screen{0};
  uint32_t objectId = 0;
  std::string_view path;  // for TapPath: the queuer keeps the text until it is processed
};

// Why a tap by path clicked nothing. The first two say the path is wrong for
// this scene; the others that the button is there but cannot be clicked now.
enum class TapMiss : uint8_t { NoObject, NotAButton, NotLive, OutsideOverlay, NotInteractable };
// "finds no object", "finds a button that is not live", ...
const char* TapMissText(TapMiss why);

// Hears the input as the game received it, already resolved from pointers to
// what they did: a button clicked, the touch control pressed or released, the
// back key. Resolved input replays on any screen size.
class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  virtual void OnClick(const GameObject& button) = 0;
  virtual void OnTouch(bool down) = 0;
  virtual void OnBack() = 0;
  // A TapPath that clicked nothing, and why.
  virtual void OnTapMissed(std::string_view path, TapMiss why) {
    (void)path;
    (void)why;
  }
};

class Input {
 public:
  Input() {
    queue_.reserve(64);
    frame_.reserve(64);
    drawOrder_.reserve(256);
  }
  void Queue(const InputEvent& e) { queue_.push_back(e); }
  void QueuePointerDown(int id, Vec2 screen) { Queue({InputEvent::Kind::PointerDown, id, screen}); }
  void QueuePointerUp(int id, Vec2 screen) { Queue({InputEvent::Kind::PointerUp, id, screen}); }
  void QueueTouchPress() { Queue({InputEvent::Kind::TouchPress}); }
  void QueueTouchRelease() { Queue({InputEvent::Kind::TouchRelease}); }
  void QueueBack() { Queue({InputEvent::Kind::Back}); }
  void QueueTap(uint32_t objectId) { Queue({InputEvent::Kind::TapObject, 0, Vec2(0), objectId}); }
  // Taps the button at path (engine/ObjectPath.h) as the event is processed;
  // path must stay valid until then. A miss is told to the recorder.
  void QueueTapPath(std::string_view path) { Queue({InputEvent::Kind::TapPath, 0, Vec2(0), 0, path}); }

  // The back key was queued before this frame (true for this one frame only).
  bool BackKeyDown() const { return backDown_; }
  // Reads the back key and keeps the press from everyone who reads it later
  // in the frame, so one press is handled once.
  bool TakeBackKey() {
    const bool down = backDown_;
    backDown_ = false;
    return down;
  }
  // Screen size in pixels, for laying out the UI and hit-testing pointers.
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 s) { screenSize_ = s; }
  // Whether the touch control is held (by a pointer or the console).
  bool TouchHeld() const { return touchHeld_; }

  // While an overlay covers the app (an advertisement) it takes every input:
  // taps on buttons outside the object `rootId` are dropped, and the back key
  // calls onBack instead of reaching the game. Pointers and the touch control
  // need no rule: the overlay is the topmost UI and carries a touch control.
  void BeginModal(uint32_t rootId, std::function<void()> onBack) {
    modalRoot_ = rootId;
    modalBack_ = std::move(onBack);
  }
  // The handler is kept until the next BeginModal: it may be the one running.
  void EndModal() { modalRoot_ = 0; }
  bool Modal() const { return modalRoot_ != 0; }
  // One recorder at a time (null: none); it must outlive its setting.
  void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
  // Hears every button click, after the button's own operations have run:
  // the one place the game gives all its buttons their sound. One listener
  // at a time (empty: none).
  void SetClickListener(std::function<void(Button&)> listener) {
    clickListener_ = std::move(listener);
  }
  const std::function<void(Button&)>& ClickListener() const { return clickListener_; }

 private:
  friend class World;
  friend struct InputDispatch;  // ProcessInput's helpers, in UI.cpp
  friend void ProcessInput(class World& world);
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> frame_;  // the events being processed this frame
  bool backDown_ = false;
  bool touchHeld_ = false;
  int touchPointer_ = -1;
  uint32_t pressedButton_ = 0;  // object id of the button a pointer went down on
  int pressedPointer_ = -1;
  uint32_t touchObject_ = 0;           // object id of the held touch control
  uint32_t modalRoot_ = 0;             // object id of the overlay taking all input
  std::function<void()> modalBack_;
  InputRecorder* recorder_ = nullptr;
  std::function<void(Button&)> clickListener_;
  std::vector<UIElement*> drawOrder_;  // scratch for hit tests
  Vec2 screenSize_{540, 960};
};

// Turns this frame's queued events into button clicks and touch calls, in
// queue order (a Back sets BackKeyDown; the others are described in UI.cpp).
void ProcessInput(World& world);

}  // namespace engine
