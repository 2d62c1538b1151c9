#pragma once
// Typed text in the window: while asking, SDL's text input is on and the
// keyboard belongs to the prompt (letters go into the text, Backspace takes
// the last character off, Enter confirms, Escape cancels); the game draws
// what is typed. The mouse and fingers stay the game's, so its own buttons
// can confirm too.

#include <SDL.h>

#include <string>

#include "engine/TextPrompt.h"

namespace platform {

class SdlTextPrompt final : public engine::TextPrompt {
 public:
  void Ask(std::string_view title, std::string_view current, size_t maxLength) override;
  bool Asking() const override { return asking_; }
  const std::string& Typed() const override { return typed_; }
  bool Poll(std::string& answer, bool& answered) override;
  void Cancel() override;

  // One SDL event; true when the prompt took it (the game must not see it).
  bool Apply(const SDL_Event& e);
  // Applies text as SDL_TEXTINPUT would (tests).
  void Type(std::string_view text);
  void Finish(bool confirmed);

 private:
  bool asking_ = false;
  bool finished_ = false;
  bool confirmed_ = false;
  size_t maxLength_ = 0;
  std::string typed_;
};

}  // namespace platform
