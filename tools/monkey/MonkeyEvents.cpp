// What a player could do at any moment, with how often the monkey does it.
// Each frame draws one line of kEvents by weight ("nothing" included), so a
// new kind of input is one line here.

#include <vector>

#include "engine/UI.h"
#include "game/player/Autopilot.h"
#include "tools/monkey/Monkey.h"
#include "tools/monkey/MonkeyContext.h"

namespace monkey {
namespace {

constexpr int kFinger = 0;  // the finger that wanders about the screen
constexpr int kTapper = 1;  // the finger that taps buttons

engine::Vec2 RandomPoint(Context& c) {
  const engine::Vec2 size = c.world->GetInput().ScreenSize();
  return {c.rng.Float(0, size.x), c.rng.Float(0, size.y)};
}

void Nothing(Context&) {}

void FingerDown(Context& c) {
  c.fingerAt = RandomPoint(c);
  c.fingerDown = true;
  c.world->GetInput().QueuePointerDown(kFinger, c.fingerAt);
}

// Lifts where it went down (a tap) or somewhere else (a drag off).
void FingerUp(Context& c) {
  const engine::Vec2 at = c.rng.Int(0, 3) == 0 ? RandomPoint(c) : c.fingerAt;
  c.fingerDown = false;
  c.world->GetInput().QueuePointerUp(kFinger, at);
}

void TouchPress(Context& c) {
  c.world->GetInput().QueueTouchPress();
}

void TouchRelease(Context& c) {
  c.world->GetInput().QueueTouchRelease();
}

// A tap in the middle of a live, interactable button, found by walking the UI:
// whatever covers it takes the tap instead, as it would a thumb's.
void TapButton(Context& c) {
  std::vector<engine::Button*> buttons;
  for (engine::UIElement* e : c.world->uiElements)
    if (auto* b = dynamic_cast<engine::Button*>(e); b && b->IsLive() && b->interactable)
      buttons.push_back(b);
  if (buttons.empty()) return;
  const engine::Vec2 centre =
      buttons[size_t(c.rng.Int(0, int64_t(buttons.size()) - 1))]->ScreenRect().Center();
  engine::Input& in = c.world->GetInput();
  in.QueuePointerDown(kTapper, centre);
  in.QueuePointerUp(kTapper, centre);
}

void Back(Context& c) {
  c.world->GetInput().QueueBack();
}

// The phone takes the app away (a call, the home button) and gives it back up
// to an hour later; no frame runs in between.
void PauseAndResume(Context& c) {
  c.world->AppPause(true);
  *c.clockMs += c.rng.Int(0, 3600) * 1000;
  c.world->AppPause(false);
}

// The test pilot takes over the touch, so runs get far enough for stage-ups,
// later tiers and the deaths of a good player; it hands the touch back six
// times as readily as it takes it, as it costs most of a frame while it flies.
void SetAutopilot(Context& c, bool on) {
  engine::GameObject* o = c.world->Find("Autopilot");
  if (!o && !on) return;
  if (!o) o = &c.world->CreateObject("Autopilot");
  game::Autopilot* pilot = o->GetComponent<game::Autopilot>();
  if (!pilot) pilot = &o->AddComponent<game::Autopilot>();
  pilot->SetEnabled(on);
}

void AutopilotOn(Context& c) {
  SetAutopilot(c, true);
}

void AutopilotOff(Context& c) {
  SetAutopilot(c, false);
}

void QuitAndRelaunch(Context& c) {
  c.relaunch = true;
}

// Weights out of 10,000 a frame: at 60 frames a second about eight touches a
// second, a button tap every two seconds, the back key every 14 s, a pause
// every 28 s and a quit every 83 s.
constexpr Event kEvents[] = {
    {8993, "nothing", Nothing},
    {250, "finger down", FingerDown},
    {250, "finger up", FingerUp},
    {200, "touch press", TouchPress},
    {200, "touch release", TouchRelease},
    {80, "tap a button", TapButton},
    {12, "back key", Back},
    {6, "pause and resume", PauseAndResume},
    {2, "quit and relaunch", QuitAndRelaunch},
    {1, "autopilot on", AutopilotOn},
    {6, "autopilot off", AutopilotOff},
};

}  // namespace

std::span<const Event> Events() {
  return kEvents;
}

}  // namespace monkey
