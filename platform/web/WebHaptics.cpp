#include "platform/web/WebHaptics.h"

#include <emscripten/emscripten.h>

// Browsers refuse (and complain on the console) before the page was touched,
// so a pulse before that is dropped here.
EM_JS(void, skyfold_js_vibrate, (int ms), {
  if (!navigator.vibrate) return;
  var activation = navigator.userActivation;
  if (activation && !activation.hasBeenActive) return;
  try {
    navigator.vibrate(ms);
  } catch (e) {
  }
});

namespace platform {

void WebHaptics::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  skyfold_js_vibrate(milliseconds);
}

}  // namespace platform
