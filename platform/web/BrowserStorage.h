#pragma once
// The browser's persistent folder: IndexedDB copied into kFolder before main
// runs (app/web/pre.js) and copied back after writes. A copy is a whole
// pass over the folder, so a change only asks for one and the end of the
// frame starts it: many flushes in a frame cost one copy. Any file written,
// renamed or removed in the folder asks by itself (pre.js watches the file
// system), so the save files need no flush of their own.

namespace platform {

class BrowserStorage {
 public:
  // Where the settings store and the save files live.
  static constexpr const char* kFolder = "/data";

  // Copy the folder at the end of this frame (the store's flush calls it).
  static void RequestSync();
  // The end of a frame: starts the copy if one was asked for.
  static void EndFrame();
  // Starts a copy now, for the page being hidden or left (no frame may follow).
  static void SyncNow();
  // Asks the browser not to evict the storage under pressure (it may say no).
  static void RequestPersistence();
};

}  // namespace platform
