/*
 * Drives the console overlay with hand-made SDL events and checks what it types, runs, shows and
 * keeps from the game. Send passes an event to the overlay together with the input map and the
 * world's input, so a test can look at both sides: the overlay's buffer and lines, and the touch
 * control after a tick. The echo command records its arguments, which shows how a typed line was
 * split.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/desktop/ConsoleOverlay.h"

namespace platform {
namespace {

// SDL_zero clears the whole union, so the fields not set here, such as the repeat flag and the
// modifiers, read as zero.
SDL_Event Key(SDL_Scancode code, bool down = true) {
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event Typed(const char* text) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_TEXTINPUT;
  // Copies at most one byte less than the array holds; the zeroed event supplies the terminating
  // NUL even when the text is cut.
  std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
  return e;
}

SDL_Event Click(bool down) {
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 270;
  e.button.y = 800;  // the lower part of the screen, under no panel
  return e;
}

// A game with a full-screen touch control, and the overlay in front of its input.
class ConsoleOverlayTest : public ::testing::Test {
 protected:
  ConsoleOverlayTest() {
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    touch = &world.CreateObject("Touch", &canvas).AddComponent<engine::TouchControl>();
    // Stores the arguments without the command name and prints their count. The empty return value
    // means no error.
    console.AddCommand("echo", [this](const std::vector<std::string>& args, std::ostream& out) {
      echoed.push_back(args);
      out << "{\"echo\": " << args.size() << "}\n";
      return std::string();
    });
  }

  InputSignals Send(const SDL_Event& e) { return overlay.Apply(e, map, world.GetInput()); }
  void Type(const std::string& line) {
    // Sends one event per byte, so this is for ASCII only: a multi-byte character would arrive in
    // pieces.
    for (char c : line) Send(Typed(std::string(1, c).c_str()));
  }
  void Run(const std::string& line) {
    Type(line);
    Send(Key(SDL_SCANCODE_RETURN));
  }

  // The console is built from the world and the overlay from both, so they must stay declared in
  // this order.
  engine::World world;
  engine::Console console{world, 60};
  ConsoleOverlay overlay{world, console};
  SdlInputMap map;
  engine::TouchControl* touch = nullptr;
  std::vector<std::vector<std::string>> echoed;
};

TEST_F(ConsoleOverlayTest, BackquoteOpensAndClosesItAndOnlyTheOpenOverlayIsLive) {
  EXPECT_FALSE(overlay.IsOpen());
  EXPECT_FALSE(overlay.Root().IsLive());
  Send(Key(SDL_SCANCODE_GRAVE));
  EXPECT_TRUE(overlay.IsOpen());
  EXPECT_TRUE(overlay.Root().IsLive());
  // Its canvas draws over the game's.
  std::vector<engine::UIElement*> ui;
  engine::CollectUI(world, ui);
  ASSERT_FALSE(ui.empty());
  EXPECT_EQ(&ui.back()->Object(), world.Find("ConsolePrompt"));
  // The backquote's own text never types.
  Send(Typed("`"));
  EXPECT_EQ(overlay.Buffer(), "");

  // In the first round the overlay is still open from the backquote above, so Open must also leave
  // an open overlay open.
  for (SDL_Scancode closer : {SDL_SCANCODE_GRAVE, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    overlay.Open();
    Send(Key(closer));
    EXPECT_FALSE(overlay.IsOpen()) << closer;
    EXPECT_FALSE(overlay.Root().IsLive()) << closer;
  }
  ui.clear();
  engine::CollectUI(world, ui);
  for (engine::UIElement* e : ui) EXPECT_NE(&e->Object(), world.Find("ConsolePrompt"));
}

TEST_F(ConsoleOverlayTest, EnterRunsTheEditedLineThroughTheConsole) {
  overlay.Open();
  // Typed with a slip: backspace takes the x and the o completes "two". The doubled and trailing
  // blanks must show in the prompt just as typed.
  Type("echo  one twx");
  Send(Key(SDL_SCANCODE_BACKSPACE));
  Send(Typed("o \"a b\"  "));
  EXPECT_EQ(world.Find("ConsolePrompt")->GetComponent<engine::Text>()->GetText(),
            "> echo  one two \"a b\"  ");
  Send(Key(SDL_SCANCODE_KP_ENTER));

  ASSERT_EQ(echoed.size(), 1u);
  EXPECT_EQ(echoed[0], (std::vector<std::string>{"one", "two", "a b"}));
  EXPECT_EQ(overlay.Buffer(), "");
  // The shown line loses its trailing blanks but keeps the doubled one inside.
  EXPECT_EQ(overlay.Lines(),
            (std::vector<std::string>{"> echo  one two \"a b\"", "{\"echo\": 3}"}));
  // Lines fill the rows from the bottom: with two of them the older is in row 5 and the newer in
  // row 6.
  EXPECT_EQ(world.Find("ConsoleLine5")->GetComponent<engine::Text>()->GetText(),
            "> echo  one two \"a b\"");
  EXPECT_EQ(world.Find("ConsoleLine6")->GetComponent<engine::Text>()->GetText(), "{\"echo\": 3}");
  EXPECT_EQ(world.Find("ConsolePrompt")->GetComponent<engine::Text>()->GetText(), "> ");

  // A blank line runs nothing.
  Run("   ");
  EXPECT_EQ(echoed.size(), 1u);
  EXPECT_EQ(overlay.Lines().size(), 2u);
  EXPECT_TRUE(overlay.IsOpen());
}

TEST_F(ConsoleOverlayTest, AnErrorIsShownAndTheConsoleCarriesOn) {
  overlay.Open();
  std::ostringstream ignored;
  // Running the same bad command straight through the console gives the expected text, so the test
  // does not depend on its wording.
  const std::string expected = "error: " + console.Execute("frobnicate 3", ignored);
  ASSERT_NE(expected, "error: ");
  Run("frobnicate 3");
  EXPECT_EQ(overlay.Lines(), (std::vector<std::string>{"> frobnicate 3", expected}));
  EXPECT_FALSE(console.QuitRequested());
  Run("echo");
  EXPECT_EQ(echoed.size(), 1u);
}

TEST_F(ConsoleOverlayTest, OnlyTheLastLinesAreKept) {
  overlay.Open();
  for (int i = 0; i < 5; ++i) Run("echo " + std::to_string(i));
  ASSERT_EQ(overlay.Lines().size(), ConsoleOverlay::kShownLines);
  // Five runs make ten lines, a prompt line and a result each. Keeping the last six drops runs 0
  // and 1.
  EXPECT_EQ(overlay.Lines().front(), "> echo 2");
  EXPECT_EQ(overlay.Lines().back(), "{\"echo\": 1}");
  EXPECT_EQ(world.Find("ConsoleLine1")->GetComponent<engine::Text>()->GetText(), "> echo 2");
}

TEST_F(ConsoleOverlayTest, BackspaceTakesWholeCharactersAndALineHasAnEnd) {
  overlay.Open();
  Send(Typed("a\xC3\xA9\xE2\x82\xAC"));  // a, e acute, euro sign
  Send(Key(SDL_SCANCODE_BACKSPACE));
  EXPECT_EQ(overlay.Buffer(), "a\xC3\xA9");
  // These take the two bytes of the e acute, then the a; the last one finds the buffer empty and
  // must leave it so.
  Send(Key(SDL_SCANCODE_BACKSPACE));
  Send(Key(SDL_SCANCODE_BACKSPACE));
  Send(Key(SDL_SCANCODE_BACKSPACE));
  EXPECT_EQ(overlay.Buffer(), "");

  Type(std::string(ConsoleOverlay::kMaxLineBytes - 1, 'x'));
  Send(Typed("\xC3\xA9"));  // would pass the end: left out whole
  // One byte is still free, so y fits and z is dropped: a text event is cut between characters,
  // not refused as a whole.
  Send(Typed("yz"));
  EXPECT_EQ(overlay.Buffer(), std::string(ConsoleOverlay::kMaxLineBytes - 1, 'x') + "y");
}

TEST_F(ConsoleOverlayTest, TheGameGetsNoPressesWhileItIsOpen) {
  overlay.Open();
  Send(Key(SDL_SCANCODE_SPACE));
  Send(Click(true));
  Send(Typed(" "));
  // Held is read after a tick, so a press that had slipped past the overlay would show by now.
  world.Tick(1.0f / 60);
  EXPECT_FALSE(touch->Held());
  EXPECT_FALSE(world.GetInput().TouchHeld());

  // Escape closes the overlay and is not the game's back key.
  Send(Key(SDL_SCANCODE_ESCAPE));
  world.Tick(1.0f / 60);
  EXPECT_FALSE(world.GetInput().BackKeyDown());
  EXPECT_FALSE(overlay.IsOpen());

  // Closed, the same keys reach the game again.
  Send(Key(SDL_SCANCODE_SPACE, false));
  // The release just before makes this a fresh press, since the space bar went down while the
  // overlay was open.
  Send(Key(SDL_SCANCODE_SPACE));
  world.Tick(1.0f / 60);
  EXPECT_TRUE(touch->Held());
  Send(Key(SDL_SCANCODE_ESCAPE));
  world.Tick(1.0f / 60);
  EXPECT_TRUE(world.GetInput().BackKeyDown());
}

// Presses are kept from the game while the overlay is open, but releases must still pass, or a
// hold begun earlier would never end.
TEST_F(ConsoleOverlayTest, AHoldFromBeforeItOpenedIsStillLetGo) {
  struct Case {
    SDL_Event down, up;
  };
  const Case cases[] = {{Key(SDL_SCANCODE_SPACE), Key(SDL_SCANCODE_SPACE, false)},
                        {Click(true), Click(false)}};
  for (const Case& c : cases) {
    Send(c.down);
    world.Tick(1.0f / 60);
    ASSERT_TRUE(touch->Held());
    Send(Key(SDL_SCANCODE_GRAVE));
    ASSERT_TRUE(overlay.IsOpen());
    Send(c.up);
    world.Tick(1.0f / 60);
    EXPECT_FALSE(touch->Held()) << c.down.type;
    // Closed directly, so the next round's press reaches the game again.
    overlay.Close();
  }
}

}  // namespace
}  // namespace platform
