/*
 * Collects one line of typed text from SDL events. Ask starts it, Apply edits the text while it is
 * asking, Finish closes it, and Poll then hands the result over once.
 */
#include "platform/desktop/SdlTextPrompt.h"

namespace platform {

void SdlTextPrompt::Ask(std::string_view title, std::string_view current, size_t maxLength) {
  (void)title;  // the game shows its own
  typed_.assign(current);
  maxLength_ = maxLength;
  asking_ = true;
  finished_ = false;
  // Without SDL video the prompt still works through Type and Finish; only SDL's text input is
  // skipped.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void SdlTextPrompt::Type(std::string_view text) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    // The boards take plain letters; whatever else is typed would be cut later anyway.
    if (u < 0x20 || u >= 0x7f) continue;
    // Only one-byte characters get here, so bytes count as letters: with a limit of 3, "AB" plus
    // "CDE" gives "ABC".
    if (typed_.size() < maxLength_) typed_ += c;
  }
}

void SdlTextPrompt::Finish(bool confirmed) {
  if (!asking_) return;
  asking_ = false;
  finished_ = true;
  confirmed_ = confirmed;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

// Unlike Escape, which leaves an unconfirmed result for Poll, this leaves none, and it also drops
// a finished answer not yet polled.
void SdlTextPrompt::Cancel() {
  Finish(false);
  finished_ = false;
}

bool SdlTextPrompt::Apply(const SDL_Event& e) {
  if (!asking_) return false;
  switch (e.type) {
    case SDL_TEXTINPUT:
      Type(e.text.text);
      return true;
    case SDL_TEXTEDITING:
      return true;
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE:
          if (!typed_.empty()) typed_.pop_back();
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          Finish(true);
          break;
        case SDLK_ESCAPE:
          Finish(false);
          break;
        default:
          break;
      }
      // Letters arrive as SDL_TEXTINPUT, but their key events are taken too, so typing triggers no
      // game keys.
      return true;
    case SDL_KEYUP:
      return true;
    default:
      return false;
  }
}

bool SdlTextPrompt::Poll(std::string& answer, bool& answered) {
  if (!finished_) return false;
  finished_ = false;
  answered = confirmed_;
  answer = confirmed_ ? typed_ : std::string();
  return true;
}

}  // namespace platform
