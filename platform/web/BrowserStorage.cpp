#include "platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

// The flag and the copies live in pre.js, which also raises the flag by itself
// whenever a file in the folder changes.
EM_JS(void, skyfold_js_request_sync, (), { skyfoldRequestSync(); });
EM_JS(void, skyfold_js_end_frame, (), { skyfoldEndFrame(); });
EM_JS(void, skyfold_js_sync_now, (), { skyfoldSyncNow(); });

EM_JS(void, skyfold_js_request_persistence, (), {
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(
        function(granted) {
          if (!granted) console.log('skyfold: the browser keeps storage best-effort only');
        },
        function(){});
  }
});

namespace platform {

void BrowserStorage::RequestSync() {
  skyfold_js_request_sync();
}

void BrowserStorage::EndFrame() {
  skyfold_js_end_frame();
}

void BrowserStorage::SyncNow() {
  skyfold_js_sync_now();
}

void BrowserStorage::RequestPersistence() {
  skyfold_js_request_persistence();
}

}  // namespace platform
