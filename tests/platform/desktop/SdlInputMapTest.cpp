/*
 * Feeds hand-built SDL events to SdlInputMap and compares the pointer events, key events and loop
 * signals that come out with short texts. The small builders zero an SDL_Event and fill only the
 * fields a case needs. RunSteps passes them one by one to a single map, so what a step expects
 * depends on what earlier steps left held or paused. Describe writes the mapped events in order,
 * then the signals, as the text to compare. The last two tests go through Apply and an
 * engine::World instead, to check what reaches the game's input and that repeated frames add no
 * counted allocations.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/World.h"
#include "support/AllocCounter.h"
#include "platform/desktop/SdlInputMap.h"

namespace platform {
namespace {

using Kind = engine::InputEvent::Kind;

// Coordinates are window points from the top left, as SDL reports them. A which of
// SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Here x and y are fractions of the window from 0 to 1, again from the top left, not points. The
// touch id names the device, so the same finger id on another device is another finger.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Only the scancode is set and sym stays 0, so these cases hold only while the map goes by the
// key's position, not by its layout-dependent symbol.
SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Window(SDL_WindowEventID id) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = Uint8(id);
  return e;
}

SDL_Event Plain(Uint32 type) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  return e;
}

// "down 0 @200,1520", "press", "release", "back"; signals as words.
std::string Describe(const MappedInput& m, const InputSignals& s) {
  std::ostringstream out;
  for (size_t i = 0; i < m.count; ++i) {
    const engine::InputEvent& e = m.events[i];
    switch (e.kind) {
      case Kind::PointerDown:
      case Kind::PointerUp:
        out << (e.kind == Kind::PointerDown ? "down " : "up ") << e.pointerId << " @" << e.screen.x
            << "," << e.screen.y << "; ";
        break;
      case Kind::TouchPress:
        out << "press; ";
        break;
      case Kind::TouchRelease:
        out << "release; ";
        break;
      case Kind::Back:
        out << "back; ";
        break;
      // A kind no step expects still prints something, so a stray event fails the comparison
      // instead of going unnoticed.
      default:
        out << "other; ";
    }
  }
  // Signals come after the events in this fixed order, so the expected text for a focus loss ends
  // in "release; PAUSE".
  if (s.quit) out << "QUIT ";
  if (s.pause) out << "PAUSE ";
  if (s.resume) out << "RESUME ";
  if (s.toggleFullscreen) out << "FULLSCREEN ";
  if (s.toggleConsole) out << "CONSOLE ";
  if (s.resized) out << "RESIZED ";
  // Each part carries its own separator, so the trailing ones are cut: "release; PAUSE " becomes
  // "release; PAUSE". An event that maps to nothing gives an empty string, which is how a step
  // says it must be ignored.
  std::string text = out.str();
  while (!text.empty() && (text.back() == ' ' || text.back() == ';')) text.pop_back();
  return text;
}

struct Step {
  const char* what;
  SDL_Event event;
  const char* expected;
};

// The map is taken by reference so that held buttons, fingers and the paused state carry over
// between steps, while the output starts fresh for each one. A mismatch does not stop the run, but
// later steps may then fail only because of it.
void RunSteps(SdlInputMap& map, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    MappedInput out;
    const InputSignals signals = map.Map(step.event, out);
    EXPECT_EQ(Describe(out, signals), step.expected) << step.what;
  }
}

// A high-DPI window: 540 x 960 points, drawn at 1080 x 1920 pixels.
SdlInputMap HighDpi() {
  SdlInputMap map;
  map.SetSizes(1080, 1920, 540, 960);
  return map;
}

// There are 2 pixels to a point and y is flipped: (100, 200) gives x = 100 * 2 = 200 and y = 1920
// - 200 * 2 = 1520. An up counts only after a down that was itself mapped, and the copies SDL
// makes of touches are dropped because the finger events already report them.
TEST(SdlInputMapTest, TheMouseIsPointerZeroInDrawablePixelsFromTheBottomLeft) {
  SdlInputMap map = HighDpi();
  RunSteps(map,
           {
               {"left down", Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), "down 0 @200,1520"},
               {"left up", Mouse(SDL_MOUSEBUTTONUP, 110, 960), "up 0 @220,0"},
               {"top left corner", Mouse(SDL_MOUSEBUTTONDOWN, 0, 0), "down 0 @0,1920"},
               {"up again", Mouse(SDL_MOUSEBUTTONUP, 0, 0), "up 0 @0,1920"},
               {"an up with no down", Mouse(SDL_MOUSEBUTTONUP, 5, 5), ""},
               {"right button", Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), ""},
               {"middle button", Mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_MIDDLE), ""},
               {"a tap's mouse copy",
                Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), ""},
               {"its up", Mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), ""},
           });

  // With equal sizes the scale is 1 and only the flip remains: 960 - 200 = 760.
  SdlInputMap plain;
  plain.SetSizes(540, 960, 540, 960);
  RunSteps(plain, {{"same sizes", Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), "down 0 @100,760"}});
}

// Finger pointers start at 1 because 0 is the mouse, and a new finger takes the lowest free
// number. Finger 99 gets 1 once the first finger has lifted; the 99 on touch device 8 is a
// different finger and gets 2. Fractions scale straight to pixels: (0.25, 0.75) gives x = 0.25 *
// 1080 = 270 and y = 1920 - 0.75 * 1920 = 480.
TEST(SdlInputMapTest, EachFingerKeepsItsOwnPointerWhileDown) {
  SdlInputMap map = HighDpi();
  const SDL_FingerID big = 0x1234567890LL;  // ids are opaque and may be large
  RunSteps(
      map,
      {
          {"first finger", Finger(SDL_FINGERDOWN, big, 0.25f, 0.75f), "down 1 @270,480"},
          {"second finger", Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), "down 2 @540,960"},
          {"first up", Finger(SDL_FINGERUP, big, 0.25f, 0.25f), "up 1 @270,1440"},
          {"a new finger takes the free id", Finger(SDL_FINGERDOWN, 99, 0, 1), "down 1 @0,0"},
          {"second up", Finger(SDL_FINGERUP, 3, 0.5f, 0.5f), "up 2 @540,960"},
          {"an unknown finger's up", Finger(SDL_FINGERUP, 12345, 0.5f, 0.5f), ""},
          {"same finger id, another screen", Finger(SDL_FINGERDOWN, 99, 1, 0, 8),
           "down 2 @1080,1920"},
          {"a click's touch copy", Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), ""},
          {"motion is not a press", Finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f), ""},
      });
}

TEST(SdlInputMapTest, FingersBeyondTheTableAreIgnoredNotMisnumbered) {
  SdlInputMap map = HighDpi();
  // Fills every slot with fingers 100, 101 and so on, none of them lifted, so finger 100 + i holds
  // pointer i + 1. That is why finger 104 lifts as pointer 5 below, even after the extra finger
  // was turned away.
  for (int i = 0; i < SdlInputMap::kMaxFingers; ++i) {
    MappedInput out;
    map.Map(Finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f), out);
    ASSERT_EQ(out.count, 1u);
    EXPECT_EQ(out.events[0].pointerId, i + 1);
  }
  RunSteps(map, {
                    {"one too many", Finger(SDL_FINGERDOWN, 500, 0.5f, 0.5f), ""},
                    {"and its up", Finger(SDL_FINGERUP, 500, 0.5f, 0.5f), ""},
                    {"a known one still lifts", Finger(SDL_FINGERUP, 104, 0, 0), "up 5 @0,1920"},
                });
}

// Press and release come in pairs: a repeat adds no second press, and an up with nothing held adds
// no release. The other keys act on the first down only, so holding F11 does not keep toggling
// fullscreen.
TEST(SdlInputMapTest, KeysMapToTheTouchControlBackAndTheLoopsSignals) {
  SdlInputMap map = HighDpi();
  RunSteps(map, {
                    {"space down", Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), "press"},
                    {"space repeat", Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true), ""},
                    {"space up", Key(SDL_KEYUP, SDL_SCANCODE_SPACE), "release"},
                    {"space up again", Key(SDL_KEYUP, SDL_SCANCODE_SPACE), ""},
                    {"escape", Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), "back"},
                    {"escape repeat", Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true), ""},
                    {"escape up", Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE), ""},
                    {"the back key", Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), "back"},
                    {"F11", Key(SDL_KEYDOWN, SDL_SCANCODE_F11), "FULLSCREEN"},
                    {"F11 repeat", Key(SDL_KEYDOWN, SDL_SCANCODE_F11, true), ""},
                    {"F11 up", Key(SDL_KEYUP, SDL_SCANCODE_F11), ""},
                    {"backquote", Key(SDL_KEYDOWN, SDL_SCANCODE_GRAVE), "CONSOLE"},
                    {"backquote up", Key(SDL_KEYUP, SDL_SCANCODE_GRAVE), ""},
                    {"another key", Key(SDL_KEYDOWN, SDL_SCANCODE_A), ""},
                    {"quit", Plain(SDL_QUIT), "QUIT"},
                    {"resize", Window(SDL_WINDOWEVENT_SIZE_CHANGED), "RESIZED"},
                });
}

// Everything held is let go before the pause, in the order mouse, fingers, touch control, and is
// then forgotten, so the real ups that arrive late map to nothing. Paused is a single state:
// minimising after the focus loss adds no second PAUSE, and whichever of restored or focus gained
// comes first gives the one RESUME.
TEST(SdlInputMapTest, LosingFocusLetsGoOfEverythingHeldAndPausesOnce) {
  SdlInputMap map = HighDpi();
  RunSteps(map, {
                    {"mouse down", Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), "down 0 @20,1900"},
                    {"finger down", Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), "down 1 @540,960"},
                    {"space down", Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), "press"},
                    // Off screen, so letting go clicks no button.
                    {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST),
                     "up 0 @-1,-1; up 1 @-1,-1; release; PAUSE"},
                    {"minimised too", Window(SDL_WINDOWEVENT_MINIMIZED), ""},
                    {"the late mouse up", Mouse(SDL_MOUSEBUTTONUP, 10, 10), ""},
                    {"the late finger up", Finger(SDL_FINGERUP, 4, 0.5f, 0.5f), ""},
                    {"the late space up", Key(SDL_KEYUP, SDL_SCANCODE_SPACE), ""},
                    {"restored", Window(SDL_WINDOWEVENT_RESTORED), "RESUME"},
                    {"focus back", Window(SDL_WINDOWEVENT_FOCUS_GAINED), ""},
                    {"restored from maximised, in focus", Window(SDL_WINDOWEVENT_RESTORED), ""},
                    {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), "PAUSE"},
                    {"focus back first", Window(SDL_WINDOWEVENT_FOCUS_GAINED), "RESUME"},
                    {"a phone's background", Plain(SDL_APP_WILLENTERBACKGROUND), "PAUSE"},
                    {"and foreground", Plain(SDL_APP_DIDENTERFOREGROUND), "RESUME"},
                });
}

// Zero sizes leave no ratio to scale by, so the earlier 2 pixels to a point must still apply.
TEST(SdlInputMapTest, SizesThatSayNothingKeepTheLastRealOnes) {
  SdlInputMap map = HighDpi();
  map.SetSizes(0, 0, 0, 0);  // a minimised window
  RunSteps(map, {{"still high-DPI", Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), "down 0 @200,1520"}});
}

TEST(SdlInputMapTest, ApplyQueuesOntoTheGameAndKeepsItsScreenSize) {
  engine::World world;
  SdlInputMap map;
  map.SetSizes(1080, 1920, 540, 960);
  EXPECT_TRUE(map.Apply(Plain(SDL_QUIT), world.GetInput()).quit);
  // A quit brings no pointer or key event, yet the game's screen size must still match the
  // drawable after it.
  EXPECT_EQ(world.GetInput().ScreenSize(), engine::Vec2(1080, 1920));
  map.Apply(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), world.GetInput());
  // A queued key shows up with the next Tick and lasts for that one tick, so the second Tick
  // clears it.
  world.Tick(1.0f / 60);
  EXPECT_TRUE(world.GetInput().BackKeyDown());
  world.Tick(1.0f / 60);
  EXPECT_FALSE(world.GetInput().BackKeyDown());
}

TEST(SdlInputMapTest, MappingAllocatesNothing) {
  engine::World world;
  SdlInputMap map = HighDpi();
  // The focus loss lets go of the finger and of Space, and the focus gain ends the pause, so each
  // pass starts from the same state as the one before.
  const SDL_Event events[] = {
      Mouse(SDL_MOUSEBUTTONDOWN, 10, 10),    Mouse(SDL_MOUSEBUTTONUP, 10, 10),
      Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE),
      Window(SDL_WINDOWEVENT_FOCUS_LOST),    Window(SDL_WINDOWEVENT_FOCUS_GAINED),
      Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE),
  };
  // One pass is run before counting, so that storage which grows on first use does not count
  // against the later frames.
  for (const SDL_Event& e : events) map.Apply(e, world.GetInput());
  world.Tick(1.0f / 60);
  const long before = alloc::Allocations();
  for (int i = 0; i < 100; ++i) {
    for (const SDL_Event& e : events) map.Apply(e, world.GetInput());
    world.Tick(1.0f / 60);
  }
  EXPECT_EQ(alloc::Allocations() - before, 0);
}

}  // namespace
}  // namespace platform
