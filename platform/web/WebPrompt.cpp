/*
 * Asks for a line of text with the browser's blocking prompt. Ask stores the result and raises
 * finished_, and the next Poll hands it over.
 */
#include "platform/web/WebPrompt.h"

#include <cstdlib>

#include <emscripten.h>

// The typed line (at most maxLength characters), or null when cancelled; the
// caller frees it.
EM_JS(char*, skyfold_js_prompt, (const char* title, const char* current, int maxLength), {
  var answer = window.prompt(UTF8ToString(title), UTF8ToString(current));
  if (answer === null) return 0;
  answer = String(answer).slice(0, maxLength);
  var n = lengthBytesUTF8(answer) + 1;
  var p = _malloc(n);
  stringToUTF8(answer, p, n);
  return p;
});

namespace platform {

void WebPrompt::Ask(std::string_view title, std::string_view current, size_t maxLength) {
  const std::string t(title), c(current);
  char* typed = skyfold_js_prompt(t.c_str(), c.c_str(), int(maxLength));
  // Null means cancelled, while an empty line that was confirmed still counts as answered.
  answered_ = typed != nullptr;
  answer_ = typed ? typed : "";
  std::free(typed);
  finished_ = true;
}

bool WebPrompt::Poll(std::string& answer, bool& answered) {
  if (!finished_) return false;
  // Lowering the flag hands each answer over once; later polls return false until the next Ask.
  finished_ = false;
  answer = answer_;
  answered = answered_;
  return true;
}

}  // namespace platform
