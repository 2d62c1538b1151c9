#pragma once
// The native settings store: one SQLite file in the data folder.
//
// Every value lives in an in-memory map loaded at open, so reads never touch
// SQLite and the frame never waits on it. Writes change the map and mark the
// key dirty; Save() writes the dirty keys in one transaction and commits it
// to the write-ahead log, which is in the operating system's hands when Save
// returns. Folding the log into the file (the checkpoint, which waits on the
// disk) runs on a thread of its own with its own connection, never inside a
// flush on the main loop. A damaged store file is moved aside (kept for inspection) and the
// store starts empty; if no file can be used at all the store lives in memory.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <string_view>
#include <vector>
#include <string>

#include "engine/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteSettingsStore final : public engine::SettingsStore {
 public:
  // Opens (or creates) the store at path. Never fails: a damaged file is moved
  // aside to "<path>.broken-YYYYMMDD-HHMMSS" and replaced by an empty store; a
  // path that cannot hold a database gives an in-memory store. Both log an error.
  static std::unique_ptr<SqliteSettingsStore> Open(const std::string& path);

  // Flushes unsaved writes, as a clean quit should.
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t def = 0) const override;
  float GetFloat(std::string_view key, float def = 0) const override;
  std::string GetString(std::string_view key, std::string_view def = {}) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Commits every write so far; a failed commit logs an error and is retried by
  // the next Save. A store another process has locked is not waited for (a
  // frame must not stall): the writes are kept for the next Save, with one
  // log line while the lock lasts.
  void Save() override;
  std::map<std::string, engine::SettingValue> Snapshot() const override;

  // False when the store fell back to memory and nothing will outlive the process.
  bool Persistent() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }

 private:
  enum class OpenStatus { kOk, kDamaged, kUnavailable };

  explicit SqliteSettingsStore(std::string path) : path_(std::move(path)) {}
  OpenStatus TryOpen(std::string& why);
  void Close();
  // Starts the checkpoint thread; without it the log is folded in by the
  // flushes themselves, as SQLite does by default.
  void StartCheckpointer();
  void StopCheckpointer();
  void CheckpointLoop();
  // busy: the write lock is held elsewhere (nothing was written).
  bool WriteDirty(std::string& why, bool& busy);
  // The value slot for key, created if missing, with the key marked dirty.
  engine::SettingValue& Slot(std::string_view key);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;

  std::map<std::string, engine::SettingValue, std::less<>> values_;
  // Keys changed since the last successful Save; a key missing from values_ is
  // a deletion.
  // Kept as a list whose texts are reused (a flush clears only the count), so
  // writing and flushing a key again, as every crystal does, allocates nothing.
  class DirtyKeys {
   public:
    void Add(std::string_view key);
    void clear() { count_ = 0; }
    bool empty() const { return count_ == 0; }
    auto begin() const { return keys_.begin(); }
    auto end() const { return keys_.begin() + std::ptrdiff_t(count_); }

   private:
    std::vector<std::string> keys_;
    size_t count_ = 0;
  };
  DirtyKeys dirty_;
  // DeleteAll since the last successful Save: the table is emptied first.
  bool clearAll_ = false;
  // The checkpoint thread, its connection, and the flushes since it last ran.
  sqlite3* checkpointDb_ = nullptr;
  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool checkpointDue_ = false;
  bool checkpointStop_ = false;
  int flushesSinceCheckpoint_ = 0;
  // A failing disk would otherwise log on every flush; one line per failure streak.
  bool saveFailing_ = false;
  // Another process holds the write lock; said once per streak, not per flush.
  bool saveBusy_ = false;
};

}  // namespace platform
