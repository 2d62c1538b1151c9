/*
 * Turns SDL events into the game's pointer, touch and back events, and into signals for the window
 * loop. Apply hands an event to Map, which converts positions with the sizes SetSizes last stored,
 * and then queues what Map produced. The mouse, finger and Space state outlives the event: a
 * release is passed on only if its press was recorded, so once LetGo has released everything, the
 * real releases that arrive later add nothing.
 */
#include "platform/desktop/SdlInputMap.h"

#include <SDL_mouse.h>

namespace platform {

void SdlInputMap::SetSizes(int drawableWidth, int drawableHeight, int windowWidth,
                           int windowHeight) {
  // A minimised window may report nothing; the last real sizes stay.
  if (drawableWidth <= 0 || drawableHeight <= 0) return;
  drawableW_ = float(drawableWidth);
  drawableH_ = float(drawableHeight);
  // Drawable pixels per window point: a 1080-pixel drawable in a 540-point window gives 2. A
  // window size of zero falls back to 1 instead of dividing by zero.
  scaleX_ = windowWidth > 0 ? drawableW_ / float(windowWidth) : 1.0f;
  scaleY_ = windowHeight > 0 ? drawableH_ / float(windowHeight) : 1.0f;
}

// SDL counts y down from the top, so y is scaled and then taken from the height: with a 1080x1920
// drawable and scale 2, (100, 200) becomes (200, 1520).
engine::Vec2 SdlInputMap::FromWindow(int x, int y) const {
  return engine::Vec2(float(x) * scaleX_, drawableH_ - float(y) * scaleY_);
}

// Touch positions are fractions of the window, so they need the drawable size but not the scale: y
// 0.25 of 1920 becomes 1440.
engine::Vec2 SdlInputMap::FromNormalised(float x, float y) const {
  return engine::Vec2(x * drawableW_, drawableH_ - y * drawableH_);
}

int SdlInputMap::FingerDown(SDL_TouchID touch, SDL_FingerID finger) {
  Finger* free = nullptr;
  for (int i = 0; i < kMaxFingers; ++i) {
    Finger& f = fingers_[size_t(i)];
    // A finger already down keeps its id. The whole table is searched before a free slot is used,
    // since the finger may sit behind one: with 1 and 3 held and 2 free, a repeated down of 3 must
    // return 3.
    if (f.down && f.touch == touch && f.finger == finger) return i + 1;
    if (!f.down && !free) free = &f;
  }
  if (!free) return -1;  // more fingers than anyone plays with: this one is ignored
  *free = {true, touch, finger};
  return int(free - fingers_.data()) + 1;
}

// Returns -1 for a finger that holds no slot, either ignored for lack of room or already let go,
// and Map then adds no event.
int SdlInputMap::FingerUp(SDL_TouchID touch, SDL_FingerID finger) {
  for (int i = 0; i < kMaxFingers; ++i) {
    Finger& f = fingers_[size_t(i)];
    if (f.down && f.touch == touch && f.finger == finger) {
      f.down = false;
      return i + 1;
    }
  }
  return -1;
}

// Adds at most 12 events, one for the mouse, ten for the fingers and one for Space, which fits the
// 16 that MappedInput holds; Add drops whatever goes beyond.
void SdlInputMap::LetGo(MappedInput& out) {
  // The ups for what is held now may never arrive, and a hold must not stick.
  // Off screen, so letting go never clicks the button under the pointer.
  if (mouseDown_) out.Add({engine::InputEvent::Kind::PointerUp, 0, Outside()});
  mouseDown_ = false;
  for (int i = 0; i < kMaxFingers; ++i) {
    Finger& f = fingers_[size_t(i)];
    if (f.down) out.Add({engine::InputEvent::Kind::PointerUp, i + 1, Outside()});
    f.down = false;
  }
  if (spaceDown_) out.Add({engine::InputEvent::Kind::TouchRelease});
  spaceDown_ = false;
}

void SdlInputMap::SetBackground(bool background, InputSignals& signals) {
  // Minimising also takes the focus: the loop hears each change once.
  if (background == background_) return;
  background_ = background;
  (background ? signals.pause : signals.resume) = true;
}

InputSignals SdlInputMap::Map(const SDL_Event& event, MappedInput& out) {
  InputSignals signals;
  switch (event.type) {
    case SDL_QUIT:
      signals.quit = true;
      break;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      // A tap also arrives as a finger; its mouse copy would press twice.
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        mouseDown_ = true;
        out.Add({engine::InputEvent::Kind::PointerDown, 0, FromWindow(b.x, b.y)});
      } else if (mouseDown_) {
        mouseDown_ = false;
        out.Add({engine::InputEvent::Kind::PointerUp, 0, FromWindow(b.x, b.y)});
      }
      break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& t = event.tfinger;
      // Likewise a click SDL copies into a touch.
      if (t.touchId == SDL_MOUSE_TOUCHID) break;
      const bool down = event.type == SDL_FINGERDOWN;
      const int id = down ? FingerDown(t.touchId, t.fingerId) : FingerUp(t.touchId, t.fingerId);
      if (id < 0) break;
      out.Add({down ? engine::InputEvent::Kind::PointerDown : engine::InputEvent::Kind::PointerUp,
               id, FromNormalised(t.x, t.y)});
      break;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_KeyboardEvent& k = event.key;
      if (k.repeat) break;
      const bool down = event.type == SDL_KEYDOWN;
      switch (k.keysym.scancode) {
        case SDL_SCANCODE_SPACE:
          if (down && !spaceDown_) out.Add({engine::InputEvent::Kind::TouchPress});
          if (!down && spaceDown_) out.Add({engine::InputEvent::Kind::TouchRelease});
          spaceDown_ = down;
          break;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
          if (down) out.Add({engine::InputEvent::Kind::Back});
          break;
        case SDL_SCANCODE_F11:
          signals.toggleFullscreen = down;
          break;
        case SDL_SCANCODE_GRAVE:
          signals.toggleConsole = down;
          break;
        default:
          break;
      }
      break;
    }

    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          LetGo(out);
          SetBackground(true, signals);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          SetBackground(false, signals);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Positions are still converted with the old sizes until the caller passes the new ones
          // to SetSizes.
          signals.resized = true;
          break;
        default:
          break;
      }
      break;

    // A phone build of the same loop hears these instead of window focus.
    case SDL_APP_WILLENTERBACKGROUND:
      LetGo(out);
      SetBackground(true, signals);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetBackground(false, signals);
      break;

    default:
      break;
  }
  return signals;
}

InputSignals SdlInputMap::Apply(const SDL_Event& event, engine::Input& input) {
  const engine::Vec2 size(drawableW_, drawableH_);
  // Done before the events are queued, so the input already has the size their positions were
  // computed from.
  if (input.ScreenSize() != size) input.SetScreenSize(size);
  MappedInput mapped;
  const InputSignals signals = Map(event, mapped);
  for (size_t i = 0; i < mapped.count; ++i) input.Queue(mapped.events[i]);
  return signals;
}

}  // namespace platform
