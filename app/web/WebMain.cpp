// The browser build's entry point: builds the game and hands each frame to
// the page's animation loop. The C functions below are the page's view into
// the game (Module.skyfold in pre.js); they answer in JSON.

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <string>

#include "app/web/WebApp.h"

namespace {

app::WebApp* webApp = nullptr;

// The answer stays valid until the next call; the page copies it at once.
const char* Answer(std::string text) {
  static std::string answer;
  answer = std::move(text);
  return answer.c_str();
}

void RunFrame(void*) {
  webApp->Frame();
}

}  // namespace

EM_JS(void, skyfold_js_fail, (), {
  var box = document.getElementById('failure');
  if (box) box.hidden = false;
});

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* skyfold_command(const char* line) {
  return Answer(webApp ? webApp->Command(line)
                       : R"({"out": [], "error": "the game is not running"})");
}
EMSCRIPTEN_KEEPALIVE const char* skyfold_rect(const char* name) {
  return Answer(webApp ? webApp->RectOf(name) : "null");
}
EMSCRIPTEN_KEEPALIVE const char* skyfold_graphics(const char*) {
  return Answer(webApp ? webApp->Graphics() : R"({"webgl": 0, "ready": false})");
}
EMSCRIPTEN_KEEPALIVE double skyfold_frames() {
  return webApp ? double(webApp->FramesDrawn()) : 0;
}
EMSCRIPTEN_KEEPALIVE void skyfold_page_left() {
  if (webApp) webApp->PageLeft();
}
EMSCRIPTEN_KEEPALIVE void skyfold_page_returned() {
  if (webApp) webApp->PageReturned();
}

}  // extern "C"

int main() {
  // Lives as long as the page: the animation loop never returns to main.
  webApp = new app::WebApp();
  if (!webApp->Start()) {
    delete webApp;
    webApp = nullptr;
    skyfold_js_fail();
    return 1;
  }
  emscripten_set_main_loop_arg(&RunFrame, nullptr, 0, true);
  return 0;
}
