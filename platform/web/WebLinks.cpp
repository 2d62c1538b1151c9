#include "platform/web/WebLinks.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/Log.h"

EM_JS(void, skyfold_js_open, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });

namespace platform {

bool WebLinks::Open(std::string_view url) {
  // A shipped page is a file beside the page, so its name opens as it is.
  if (!engine::IsLinkAddress(url)) {
    engine::Log::Error("links: refused to open \"" + std::string(url) +
                       "\": only http and https addresses and the game's own pages open");
    return false;
  }
  const std::string text(url);
  skyfold_js_open(text.c_str());
  return true;
}

}  // namespace platform
