#pragma once
// A line of text typed by the player (the name shown on the shared boards).
// The platform asks in its own way: the window takes the keyboard while the
// game shows what is typed, the browser opens its own prompt. Ask returns at
// once; the answer is picked up with Poll in a later frame. engine/ declares
// it; platform/ implements it; a front end without one leaves it null.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class TextPrompt {
 public:
  virtual ~TextPrompt() = default;
  // Starts asking, with `current` as the text to edit.
  virtual void Ask(std::string_view title, std::string_view current, size_t maxLength) = 0;
  // True while the player is typing; Typed() is the text so far.
  virtual bool Asking() const = 0;
  virtual const std::string& Typed() const = 0;
  // Once the player confirmed or cancelled: true once, with the text
  // (confirmed) or nothing (cancelled, `answered` false).
  virtual bool Poll(std::string& answer, bool& answered) = 0;
  // Stops asking; Poll then gives nothing.
  virtual void Cancel() = 0;
};

}  // namespace engine
