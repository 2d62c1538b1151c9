/*
 * Drives the engine's input step with queued events and checks which object ends up with them. The
 * fixture builds a world with one canvas holding a touch control and a button, and counts their
 * callbacks. Tests queue pointers, taps, touches or back presses, then call Frame(), which ticks
 * the world and works through what was queued. Queued events wait for that tick, so an expectation
 * after Frame() sees the outcome of everything queued since the frame before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Reads the back key the way game components do: once per frame.
class BackProbe final : public Component {
  SKY_COMPONENT(BackProbe)
 public:
  std::vector<bool> seen;
  // Reading inside OnFrame shows what a component sees while the frame runs; a test that asks the
  // input after the tick could not tell whether the game heard the key.
  void OnFrame() override { seen.push_back(GetWorld().GetInput().BackKeyDown()); }
};

// A 1080 x 1920 screen (scale 1): the full-screen touch control under a
// 300 x 200 button in the middle, at (390, 860)-(690, 1060).
class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    input.SetScreenSize({1080, 1920});
    canvas.AddComponent<Canvas>();
    touch.onPress.push_back([this] { ++presses; });
    touch.onRelease.push_back([this] { ++releases; });
    // Only the size is set. The position stays at its default, which puts the button around the
    // middle of the screen.
    button.sizeDelta = {300, 200};
    button.onClick.push_back([this] { ++clicks; });
  }
  void Frame() { world.Tick(kFrame); }
  // The id stands for the finger: an Up ends the press that was begun by a Down with the same id.
  void Down(int id, Vec2 p) { input.QueuePointerDown(id, p); }
  void Up(int id, Vec2 p) { input.QueuePointerUp(id, p); }

  // Declaration order matters here: the references below are initialised from the world and the
  // canvas, so both must come first. The button is created after the touch control and the tests
  // rely on it lying on top.
  World world;
  Input& input = world.GetInput();
  GameObject& canvas = world.CreateObject("GameCanvas");
  TouchControl& touch = world.CreateObject("TouchControl", &canvas).AddComponent<TouchControl>();
  Button& button = world.CreateObject("PauseButton", &canvas).AddComponent<Button>();
  int clicks = 0, presses = 0, releases = 0;
  const Vec2 onButton{540, 960};
  // At y = 200 this point is well below the button's lower edge at 860, so only the touch control
  // lies under it.
  const Vec2 offButton{540, 200};
};

TEST_F(InputTest, ButtonClicksOnReleaseInside) {
  Down(0, onButton);
  Frame();
  EXPECT_TRUE(button.Pressed());
  EXPECT_EQ(clicks, 0) << "nothing happens on the way down";
  // The release lands at (640, 1010), short of the button's corner at (690, 1060).
  Up(0, onButton + Vec2(100, 50));  // moved, but still inside
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.Pressed());
  EXPECT_EQ(presses, 0) << "the button took the pointer, not the touch control under it";
}

TEST_F(InputTest, DownAndUpInOneFrameClick) {
  Down(0, onButton);
  // Both events are queued before the tick, so the input step must work through them in order.
  // Comparing only the state at the end of each frame would lose a tap shorter than a frame.
  Up(0, onButton);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ReleaseOutsideDoesNotClick) {
  Down(0, onButton);
  Frame();
  // The release point is over the touch control, yet it gets no press: the pointer belongs to the
  // button from the moment it went down there.
  Up(0, offButton);
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.Pressed());
  EXPECT_EQ(presses, 0);
}

TEST_F(InputTest, NonInteractableButtonDoesNotClickAndStillTakesThePointer) {
  button.interactable = false;
  Down(0, onButton);
  Up(0, onButton);
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.Pressed());
  EXPECT_EQ(presses, 0);

  // Made non-interactable between down and up.
  button.interactable = true;
  Down(0, onButton);
  Frame();
  // The down was accepted while the button was interactable, so the state at the moment of release
  // is what refuses the click.
  button.interactable = false;
  Up(0, onButton);
  Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, ButtonHiddenBeforeReleaseDoesNotClick) {
  Down(0, onButton);
  Frame();
  // Hiding the button must also end its pressed state, or it would look held when shown again.
  button.Object().SetActive(false);
  Up(0, onButton);
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.Pressed());
}

TEST_F(InputTest, PanelOnTopSwallowsThePointer) {
  Image& panel = world.CreateObject("PausePanel", &canvas).AddComponent<Image>();
  // Anchors from 0 to 1 with a zero sizeDelta stretch the panel over the whole canvas, so it
  // covers both test points.
  panel.anchorMin = Vec2(0);
  panel.anchorMax = Vec2(1);
  panel.sizeDelta = Vec2(0);
  Down(0, onButton);
  Up(0, onButton);
  // A second pointer is aimed at the touch control, to show that the panel blocks that one as well
  // as the button.
  Down(1, offButton);
  Up(1, offButton);
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(presses, 0) << "nor does the touch control under the panel get it";

  panel.raycastTarget = false;  // a decoration lets pointers through
  Down(0, onButton);
  Up(0, onButton);
  Frame();
  EXPECT_EQ(clicks, 1);

  // With raycastTarget back on, being inactive is the only reason left for the pointer to get
  // through.
  panel.raycastTarget = true;
  panel.Object().SetActive(false);  // a hidden panel swallows nothing
  Down(0, onButton);
  Up(0, onButton);
  Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputTest, IconOnAButtonPressesTheButton) {
  Image& icon = world.CreateObject("Icon", &button.Object()).AddComponent<Image>();
  // The icon covers the point that is pressed, so the hit lands on it first. Being a child of the
  // button, it passes the press up, unlike the panel, which is the button's sibling.
  icon.sizeDelta = {50, 50};
  Down(0, onButton);
  Up(0, onButton);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, TouchControlPressAndReleaseByPointer) {
  Down(3, offButton);
  Frame();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(touch.Held());
  EXPECT_TRUE(input.TouchHeld());
  Frame();
  EXPECT_EQ(presses, 1) << "a held finger presses once";
  // The finger comes up at y = 1100, beyond the button's top edge at 1060, and the touch control
  // still gets the release.
  Up(3, offButton + Vec2(0, 900));  // releases wherever it comes up
  Frame();
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(touch.Held());
  EXPECT_FALSE(input.TouchHeld());
}

TEST_F(InputTest, TouchControlPressAndReleaseByQueuedEvents) {
  input.QueueTouchPress();
  Frame();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(input.TouchHeld());
  input.QueueTouchPress();  // already held
  Frame();
  EXPECT_EQ(presses, 1);
  input.QueueTouchRelease();
  Frame();
  EXPECT_EQ(releases, 1);
  input.QueueTouchRelease();  // nothing held
  Frame();
  EXPECT_EQ(releases, 1);
}

TEST_F(InputTest, QueuedTouchPressGoesToTheTopmostTouchControl) {
  GameObject& overlay = world.CreateObject("Overlay");
  // The higher sortOrder puts this canvas above the fixture's, so its control is the topmost one.
  overlay.AddComponent<Canvas>().sortOrder = 1;
  TouchControl& top = world.CreateObject("OverlayTouch", &overlay).AddComponent<TouchControl>();
  input.QueueTouchPress();
  Frame();
  EXPECT_TRUE(top.Held());
  EXPECT_EQ(presses, 0);
  input.QueueTouchRelease();
  Frame();
  EXPECT_FALSE(top.Held());
}

TEST_F(InputTest, FirstFingerDownIsTheTouch) {
  Down(1, offButton);
  Frame();
  Down(2, offButton + Vec2(200, 0));
  Frame();
  EXPECT_EQ(presses, 1) << "a second finger does not press again";
  // Finger 2 comes up exactly where finger 1 went down, so only the id can tell the two apart.
  Up(2, offButton);
  Frame();
  EXPECT_EQ(releases, 0) << "nor does it release the first one's touch";
  EXPECT_TRUE(touch.Held());
  Up(1, offButton);
  Frame();
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(touch.Held());
}

TEST_F(InputTest, SecondFingerCanPressAButtonWhileTheTouchIsHeld) {
  // Three events of two fingers go through in one frame: the held touch must not keep another
  // pointer from reaching the button.
  Down(1, offButton);
  Down(2, onButton);
  Up(2, onButton);
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(touch.Held());
}

TEST_F(InputTest, HeldTouchIsReleasedEvenIfHiddenMeanwhile) {
  Down(1, offButton);
  Frame();
  touch.Object().SetActive(false);
  Up(1, offButton);
  Frame();
  EXPECT_EQ(releases, 1) << "a hold never stays stuck";
  touch.Object().SetActive(true);
  Down(1, offButton);
  Frame();
  // The second press proves that the hold was cleared. Had finger 1 still owned the touch, the
  // count would have stayed at 1.
  EXPECT_EQ(presses, 2);
}

TEST_F(InputTest, BackKeyIsDownOnlyInTheFrameAfterQueueing) {
  BackProbe& probe = world.CreateObject("UINavigation").AddComponent<BackProbe>();
  Frame();
  input.QueueBack();
  EXPECT_FALSE(input.BackKeyDown()) << "not before the frame runs";
  Frame();
  EXPECT_TRUE(input.BackKeyDown());
  Frame();
  EXPECT_FALSE(input.BackKeyDown());
  EXPECT_EQ(probe.seen, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, TapByObjectIdClicksALiveInteractableButton) {
  input.QueueTap(button.Object().Id());
  Frame();
  EXPECT_EQ(clicks, 1);

  button.interactable = false;
  input.QueueTap(button.Object().Id());
  Frame();
  EXPECT_EQ(clicks, 1);

  button.interactable = true;
  button.Object().SetActive(false);
  // These three taps go through in one frame and fail for different reasons. None may click, press
  // the touch control or upset the others.
  input.QueueTap(button.Object().Id());
  input.QueueTap(touch.Object().Id());  // not a button
  input.QueueTap(999999);               // no such object
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(presses, 0);
}

// Hears what the input step resolved: the clicks and the taps that missed.
class RecorderSpy final : public InputRecorder {
 public:
  std::vector<std::string> heard;
  // A click is noted by object name and a miss by path and reason, in one list, so a test sees
  // exactly one outcome per tap.
  void OnClick(const GameObject& button) override { heard.push_back("click " + button.Name()); }
  void OnTouch(bool) override {}
  void OnBack() override {}
  void OnTapMissed(std::string_view path, TapMiss why) override {
    heard.push_back(std::string(path) + " " + TapMissText(why));
  }
};

// A tap by path finds its button as the frame's input is processed; one
// that cannot click tells the recorder why, for each way it can fail.
TEST_F(InputTest, TapByPathClicksTheButtonThereOrSaysWhyNot) {
  RecorderSpy spy;
  input.SetRecorder(&spy);
  // This root has no Canvas component: a tap by path goes through the object tree and needs no hit
  // test.
  GameObject& ad = world.CreateObject("AdCanvas");
  Button& close = world.CreateObject("AdCloseButton", &ad).AddComponent<Button>();
  close.onClick.push_back([this] { ++clicks; });
  struct Case {
    const char* what;
    // Plain function pointers cannot capture, so each setup gets the objects it changes as
    // arguments.
    void (*setUp)(Button& pause, Button& close, Input& in);
    const char* path;
    const char* heard;
  };
  const Case cases[] = {
      {"a live button", [](Button&, Button&, Input&) {}, "GameCanvas/PauseButton", "click PauseButton"},
      {"nothing there", [](Button&, Button&, Input&) {}, "GameCanvas/PlayButton",
       "GameCanvas/PlayButton finds no object"},
      {"not a button", [](Button&, Button&, Input&) {}, "GameCanvas/TouchControl",
       "GameCanvas/TouchControl finds an object that is not a button"},
      {"hidden", [](Button& p, Button&, Input&) { p.Object().SetActive(false); }, "GameCanvas/PauseButton",
       "GameCanvas/PauseButton finds a button that is not live"},
      {"not interactable", [](Button& p, Button&, Input&) { p.interactable = false; }, "GameCanvas/PauseButton",
       "GameCanvas/PauseButton finds a button that is not interactable"},
      {"under an overlay", [](Button&, Button& c, Input& in) { in.BeginModal(c.Object().Parent()->Id(), nullptr); },
       "GameCanvas/PauseButton", "GameCanvas/PauseButton finds a button outside the overlay that takes the input"},
      {"the overlay's own", [](Button&, Button& c, Input& in) { in.BeginModal(c.Object().Parent()->Id(), nullptr); },
       "AdCanvas/AdCloseButton", "click AdCloseButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spy.heard.clear();
    clicks = 0;
    // Undo what the previous case did, so that each one starts with a live, interactable button
    // and no overlay.
    button.Object().SetActive(true);
    button.interactable = true;
    input.EndModal();
    c.setUp(button, close, input);
    const std::string path = c.path;  // the queuer keeps the text
    input.QueueTapPath(path);
    Frame();
    EXPECT_EQ(spy.heard, std::vector<std::string>{c.heard});
    // Expected clicks begin with a small 'c' and the misses with the path's capital 'G', so the
    // first letter tells whether a click is due.
    EXPECT_EQ(clicks, c.heard[0] == 'c' ? 1 : 0);
  }
  // The spy is a local and the input outlives it, so the pointer must be taken back before the
  // test returns.
  input.SetRecorder(nullptr);
}

// The click listener hears each click once, after the button's own
// operations, whichever way the click came; a button that is not
// interactable, or a release outside it, is no click and is not heard.
TEST_F(InputTest, TheClickListenerHearsEveryClickAfterItsOperations) {
  std::vector<std::string> heard;
  button.onClick.push_back([&heard] { heard.push_back("operation"); });
  input.SetClickListener([&heard](Button& b) { heard.push_back("heard " + b.Object().Name()); });
  Down(0, onButton);
  Up(0, onButton);
  Frame();
  input.QueueTap(button.Object().Id());
  Frame();
  // Click() is called directly here, with no frame after it, and still has to reach the listener.
  button.Click();
  Down(0, onButton);
  Up(0, offButton);
  Frame();
  button.interactable = false;
  button.Click();
  input.QueueTap(button.Object().Id());
  Frame();
  // Three clicks count: by pointer, by id and by direct call. Each leaves an operation followed by
  // the listener's note, six entries in all.
  const std::vector<std::string> want{"operation", "heard PauseButton", "operation",
                                      "heard PauseButton", "operation", "heard PauseButton"};
  EXPECT_EQ(heard, want);
  input.SetClickListener(nullptr);
  button.interactable = true;
  button.Click();
  EXPECT_EQ(heard.size(), want.size() + 1) << "with no listener only the operation runs";
}

TEST_F(InputTest, EventsQueuedByAHandlerWaitForTheNextFrame) {
  // The handler queues another tap on its own button. If the running frame picked it up, that
  // frame would never finish.
  button.onClick.push_back([this] { input.QueueTap(button.Object().Id()); });
  input.QueueTap(button.Object().Id());
  Frame();
  EXPECT_EQ(clicks, 1);
  Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputTest, ScreenOriginIsBottomLeft) {
  // A button pinned to the top edge is hit near y = height, not near 0.
  Button& top = world.CreateObject("TopButton", &canvas).AddComponent<Button>();
  // Anchors and pivot on the top edge make the button cover y from 1820 to 1920, around x = 540.
  top.anchorMin = top.anchorMax = {0.5f, 1};
  top.pivot = {0.5f, 1};
  top.sizeDelta = {200, 100};
  int topClicks = 0;
  top.onClick.push_back([&] { ++topClicks; });
  // Were y counted from the top, this point would hit the button, so it catches a flipped axis.
  Down(0, {540, 50});
  Up(0, {540, 50});
  Frame();
  EXPECT_EQ(topClicks, 0);
  Down(0, {540, 1870});
  Up(0, {540, 1870});
  Frame();
  EXPECT_EQ(topClicks, 1);
}

TEST_F(InputTest, WorldSpaceCanvasTakesNoPointers) {
  GameObject& plus = world.CreateObject("PTextCanvas");
  Canvas& c = plus.AddComponent<Canvas>();
  c.worldSpace = true;
  // The order and the huge image would put this canvas in front of everything, which leaves
  // worldSpace as the only reason the pointer gets past it.
  c.sortOrder = 10;
  Image& img = world.CreateObject("Back", &plus).AddComponent<Image>();
  img.sizeDelta = {5000, 5000};
  Down(0, offButton);
  Frame();
  EXPECT_EQ(presses, 1);
}

TEST_F(InputTest, AModalOverlayTakesTheBackKeyAndTapsOutsideIt) {
  BackProbe& probe = world.CreateObject("UINavigation").AddComponent<BackProbe>();
  GameObject& overlay = world.CreateObject("Overlay");
  Button& inside = world.CreateObject("CloseButton", &overlay).AddComponent<Button>();
  int insideClicks = 0, backs = 0;
  inside.onClick.push_back([&] { ++insideClicks; });
  // The modal is named by the root of its subtree, and the callback receives the back key in place
  // of the game.
  input.BeginModal(overlay.Id(), [&] { ++backs; });
  input.QueueBack();
  input.QueueTap(button.Object().Id());
  input.QueueTap(inside.Object().Id());
  Frame();
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(probe.seen.back(), false);  // the game never hears it
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(insideClicks, 1);

  input.EndModal();
  input.QueueBack();
  input.QueueTap(button.Object().Id());
  Frame();
  // The count stays at 1 because EndModal() also ends the callback's claim on the back key.
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(probe.seen.back(), true);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
