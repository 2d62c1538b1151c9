#pragma once
// The browser's persistent folder: IndexedDB copied into kFolder before main
// runs (platform/web/pre.js) and copied back after writes. A copy is a whole
// pass over the folder, so flushes only ask for one and the end of the frame
// starts it: many flushes in a frame cost one copy.

namespace engine {

class BrowserStorage {
 public:
  // Where the settings store and the save files live.
  static constexpr const char* kFolder = "/data";

  // Something in the folder changed: copy it at the end of this frame.
  static void RequestSync();
  // The end of a frame: starts the copy if one was asked for.
  static void EndFrame();
  // Starts a copy now, for the page being hidden or left (no frame may follow).
  static void SyncNow();
  // Asks the browser not to evict the storage under pressure (it may say no).
  static void RequestPersistence();
};

}  // namespace engine
