#include "platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

// skyfoldSyncNow lives in pre.js: it keeps one copy in flight and queues one more.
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

namespace engine {
namespace {
bool requested = false;
}  // namespace

void BrowserStorage::RequestSync() {
  requested = true;
}

void BrowserStorage::EndFrame() {
  if (!requested) return;
  requested = false;
  skyfold_js_sync_now();
}

void BrowserStorage::SyncNow() {
  requested = false;
  skyfold_js_sync_now();
}

void BrowserStorage::RequestPersistence() {
  skyfold_js_request_persistence();
}

}  // namespace engine
