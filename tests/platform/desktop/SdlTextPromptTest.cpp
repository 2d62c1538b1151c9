/*
 * Feeds key and text events to an SdlTextPrompt and checks which ones it claims, what text builds
 * up and how the answer is handed over. Apply returns true when the prompt took the event and
 * false when it is left for the game. Ask starts the prompt, Return or Escape ends it, and Poll
 * then reports the outcome.
 */
#include "platform/desktop/SdlTextPrompt.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform {
namespace {

SDL_Event Text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event starts zeroed and one byte is held back, so even a cut-off text stays terminated.
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}
SDL_Event Key(SDL_Keycode key, Uint32 type = SDL_KEYDOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}

TEST(SdlTextPrompt, TheKeyboardIsThePromptsWhileItAsksAndTheGamesOtherwise) {
  SdlTextPrompt prompt;
  EXPECT_FALSE(prompt.Apply(Key(SDLK_SPACE))) << "not asking: the game's Space";
  prompt.Ask("Your name", "Pilot", 8);
  EXPECT_TRUE(prompt.Apply(Key(SDLK_SPACE))) << "asking: Space must not flap";
  EXPECT_TRUE(prompt.Apply(Key(SDLK_SPACE, SDL_KEYUP)));
  // "Pilot" already fills 5 of the 8 places, so only " Ad" still fits.
  EXPECT_TRUE(prompt.Apply(Text(" Ada\x7f")));
  EXPECT_EQ(prompt.Typed(), "Pilot Ad") << "printable only, at most 8";
  EXPECT_TRUE(prompt.Apply(Key(SDLK_BACKSPACE)));
  EXPECT_EQ(prompt.Typed(), "Pilot A");
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  EXPECT_FALSE(prompt.Apply(click)) << "the game's own buttons still take clicks";
  std::string answer;
  bool answered = false;
  EXPECT_FALSE(prompt.Poll(answer, answered));
  EXPECT_TRUE(prompt.Apply(Key(SDLK_RETURN)));
  EXPECT_FALSE(prompt.Asking());
  ASSERT_TRUE(prompt.Poll(answer, answered));
  EXPECT_TRUE(answered);
  EXPECT_EQ(answer, "Pilot A");
  EXPECT_FALSE(prompt.Poll(answer, answered)) << "handed over once";
}

TEST(SdlTextPrompt, EscapeCancels) {
  SdlTextPrompt prompt;
  prompt.Ask("Your name", "Pilot", 16);
  prompt.Apply(Text("X"));
  EXPECT_TRUE(prompt.Apply(Key(SDLK_ESCAPE)));
  // Both start as the opposite of what is expected, so Poll has to write them.
  std::string answer = "unchanged";
  bool answered = true;
  ASSERT_TRUE(prompt.Poll(answer, answered));
  EXPECT_FALSE(answered);
  EXPECT_EQ(answer, "");
  EXPECT_FALSE(prompt.Apply(Key(SDLK_ESCAPE))) << "the back key is the game's again";
}

}  // namespace
}  // namespace platform
