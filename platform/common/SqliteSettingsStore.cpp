#include "platform/common/SqliteSettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/Log.h"
#include "platform/common/Files.h"
#include "platform/common/SqliteMemory.h"

namespace platform {
namespace {

// Stored in the kind column; part of the file format, never renumber.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// Files SQLite keeps next to the database. They belong to the file they sit
// beside: left next to a fresh database, an old write-ahead log or rollback
// journal would be replayed into it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Another copy of the game holding the file gets this long before we give up,
// where waiting costs no frame: at open and at the last flush on the way out.
constexpr int kBusyTimeoutMs = 1000;
// A flush runs on the main loop; a store locked by another process must not
// hold a frame, so it does not wait at all: the writes stay dirty for the next
// flush (or the last one, at close).
constexpr int kFlushBusyTimeoutMs = 0;
// Flushes between two checkpoints. A crystal's flush adds a page or two to
// the log; SQLite's own default folds it in at about a thousand pages.
constexpr int kFlushesPerCheckpoint = 200;
// Bytes each dirty-key slot holds without growing.
constexpr size_t kDirtyKeyRoom = 64;

// The one layout this store writes. Another table of that name (another app's,
// or one edited by hand) would take our writes and lose them: a table without
// the primary key keeps every old row beside the new one, a column we do not
// fill refuses every insert, and a view or a trigger swallows them.
struct Column {
  const char* name;
  const char* type;
  bool notNull;
  int primaryKey;  // position in the primary key, 0 when not part of it
};
constexpr Column kColumns[] = {
    {"key", "TEXT", true, 1},
    {"kind", "INTEGER", true, 0},
    {"value", "", false, 0},
};

// Floats are kept as their int bits: SQLite turns a NaN into NULL, and bits
// read back exactly whatever was written.
int32_t FloatBits(float f) {
  int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
float BitsFloat(int32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Renames the damaged file and its sidecars out of the way. A sidecar that
// cannot be moved is removed: it must not reach the fresh database.
bool MoveAside(const std::string& path, std::string& broken, std::string& why) {
  broken = BrokenName(path);
  if (std::rename(path.c_str(), broken.c_str()) != 0) {
    why = std::strerror(errno);
    return false;
  }
  for (const char* sidecar : kSidecars) {
    std::string from = path + sidecar;
    if (!PathExists(from)) continue;
    std::string to = broken + sidecar;
    if (std::rename(from.c_str(), to.c_str()) == 0) continue;
    if (std::remove(from.c_str()) != 0) {
      why = from + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// Why the settings table is not the store's own, or empty when it is.
// Reads only the schema, so a foreign file is kept as found.
std::string ForeignLayout(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  std::string why;
  auto sqlError = [&] {
    why = sqlite3_errmsg(db);
    return why;
  };
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(settings)", -1, &stmt, nullptr) != SQLITE_OK)
    return sqlError();
  size_t n = 0;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW && why.empty()) {
    auto text = [&](int col) {
      const unsigned char* t = sqlite3_column_text(stmt, col);
      return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    const std::string name = text(1);
    if (n >= std::size(kColumns)) {
      why = "its settings table has a column of its own (" + name + ")";
      break;
    }
    const Column& want = kColumns[n++];
    if (sqlite3_stricmp(name.c_str(), want.name) != 0 ||
        sqlite3_stricmp(text(2).c_str(), want.type) != 0 ||
        (sqlite3_column_int(stmt, 3) != 0) != want.notNull ||
        sqlite3_column_int(stmt, 5) != want.primaryKey)
      why = "its settings table has another layout (column " + name + ")";
  }
  if (why.empty() && rc != SQLITE_ROW && rc != SQLITE_DONE) sqlError();
  sqlite3_finalize(stmt);
  if (why.empty() && n < std::size(kColumns)) why = "its settings table lacks columns";
  if (!why.empty()) return why;

  if (sqlite3_prepare_v2(db,
                         "SELECT type, name FROM sqlite_master WHERE tbl_name = 'settings' "
                         "AND type NOT IN ('table', 'index')",
                         -1, &stmt, nullptr) != SQLITE_OK)
    return sqlError();
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    why = "its settings table has a ";
    why += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  } else if (rc != SQLITE_DONE) {
    sqlError();
  }
  sqlite3_finalize(stmt);
  return why;
}

// One step of a cached statement, reset for the next use.
bool StepDone(sqlite3* db, sqlite3_stmt* stmt, std::string& why) {
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) why = sqlite3_errmsg(db);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path) {
  // Before SQLite's first use: its flushes then allocate from a reused arena.
  ConfigureSqliteMemory();
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(path));
  std::string why;
  OpenStatus status = store->TryOpen(why);
  if (status == OpenStatus::kDamaged) {
    store->Close();
    std::string broken;
    std::string moveWhy;
    if (!MoveAside(path, broken, moveWhy)) {
      engine::Log::Error("settings store " + path + " is damaged (" + why +
                         ") and could not be moved aside (" + moveWhy +
                         "); settings are kept in memory only");
      return store;
    }
    engine::Log::Error("settings store " + path + " is damaged (" + why + "); kept it as " +
                       broken + " and started an empty store");
    status = store->TryOpen(why);
  }
  if (status != OpenStatus::kOk) {
    store->Close();
    engine::Log::Error("settings store " + path + " cannot be opened (" + why +
                       "); settings are kept in memory only");
    return store;
  }
  store->StartCheckpointer();
  return store;
}

SqliteSettingsStore::~SqliteSettingsStore() {
  // The last chance to keep the writes: worth the full wait for a lock.
  if (db_) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  Save();
  Close();
}

SqliteSettingsStore::OpenStatus SqliteSettingsStore::TryOpen(std::string& why) {
  values_.clear();
  dirty_.clear();
  clearAll_ = false;
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return OpenStatus::kUnavailable;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Closing would otherwise fold the -wal file into the main file, changing a
  // damaged file before it is moved aside. Allowed again once the file is sound.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Only a file SQLite calls corrupt or foreign is damaged; a lock, a missing
  // folder or a read-only disk leave the file alone.
  auto failure = [&](int code) {
    why = sqlite3_errmsg(db_);
    return IsDamage(code) ? OpenStatus::kDamaged : OpenStatus::kUnavailable;
  };

  // Checked before anything is written, so a damaged file is kept as found.
  // SQLite itself reads a bad page only when it needs it; this walks them all.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return failure(rc);
  rc = sqlite3_step(check);
  if (rc == SQLITE_ROW) {
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    if (!verdict || std::strcmp(verdict, "ok") != 0) {
      why = verdict ? verdict : "integrity check failed";
      if (auto eol = why.find('\n'); eol != std::string::npos) why.resize(eol);
      sqlite3_finalize(check);
      return OpenStatus::kDamaged;
    }
    rc = sqlite3_step(check);
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_DONE) return failure(rc);

  // A sound database whose settings table is not laid out as ours (or is not
  // a table at all) is not ours; it is told apart before the journal switch
  // below rewrites its header, and then treated like a damaged file.
  sqlite3_stmt* select = nullptr;
  std::string type;
  rc = sqlite3_prepare_v2(db_, "SELECT type FROM sqlite_master WHERE name = 'settings'", -1,
                          &select, nullptr);
  if (rc != SQLITE_OK) return failure(rc);
  rc = sqlite3_step(select);
  if (rc == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
  sqlite3_finalize(select);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failure(rc);
  if (!type.empty()) {
    std::string foreign = type == "table" ? ForeignLayout(db_) : "its settings are a " + type;
    if (!foreign.empty()) {
      why = "not a settings store: " + foreign;
      return OpenStatus::kDamaged;
    }
  }
  constexpr const char* kSelectAll = "SELECT key, kind, value FROM settings";

  // WAL: a commit appends to the log instead of rewriting pages, and a commit
  // is one write. synchronous=NORMAL: in WAL mode a committed transaction is in
  // the operating system's hands when COMMIT returns, so it survives the
  // process being killed; only a power cut can lose the last few commits, and
  // even then the file stays consistent. FULL would add an fsync to every
  // flush, and the game flushes on the main loop at each crystal picked up.
  rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                    nullptr);
  if (rc != SQLITE_OK) return failure(rc);
  rc = sqlite3_exec(db_,
                    "CREATE TABLE IF NOT EXISTS settings("
                    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failure(rc);
  rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
  if (rc != SQLITE_OK) return failure(rc);
  int skipped = 0;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string key(keyText ? keyText : "", size_t(sqlite3_column_bytes(select, 0)));
    int kind = sqlite3_column_int(select, 1);
    int type = sqlite3_column_type(select, 2);
    sqlite3_int64 number = sqlite3_column_int64(select, 2);
    bool fitsInt = type == SQLITE_INTEGER && number >= INT32_MIN && number <= INT32_MAX;
    if (kind == kKindInt && fitsInt) {
      values_.emplace(std::move(key), int32_t(number));
    } else if (kind == kKindFloat && fitsInt) {
      values_.emplace(std::move(key), BitsFloat(int32_t(number)));
    } else if (kind == kKindString && type == SQLITE_TEXT) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
      values_.emplace(std::move(key),
                      std::string(text ? text : "", size_t(sqlite3_column_bytes(select, 2))));
    } else {
      ++skipped;
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return failure(rc);
  if (skipped > 0) {
    engine::Log::Error("settings store " + path_ + ": skipped " + std::to_string(skipped) +
                       " unreadable entries");
  }

  struct Cached {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const Cached cached[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)"},
      {&delete_, "DELETE FROM settings WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM settings"},
  };
  for (const Cached& c : cached) {
    rc = sqlite3_prepare_v3(db_, c.sql, -1, SQLITE_PREPARE_PERSISTENT, c.stmt, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(db_, kFlushBusyTimeoutMs);
  return OpenStatus::kOk;
}

void SqliteSettingsStore::StartCheckpointer() {
  if (!db_) return;
  if (sqlite3_open_v2(path_.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(checkpointDb_);
    checkpointDb_ = nullptr;
    return;  // the flushes keep folding the log in themselves
  }
  // A checkpoint that meets the flush's write lock waits a little for it;
  // that wait is on this thread, never the main loop's.
  sqlite3_busy_timeout(checkpointDb_, kBusyTimeoutMs);
  // A connection learns that the file is in WAL mode when it first reads it;
  // until then a checkpoint does nothing.
  if (sqlite3_exec(checkpointDb_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close(checkpointDb_);
    checkpointDb_ = nullptr;
    return;
  }
  sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
  checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

void SqliteSettingsStore::CheckpointLoop() {
  std::unique_lock<std::mutex> lock(checkpointMutex_);
  for (;;) {
    checkpointWake_.wait(lock, [this] { return checkpointDue_ || checkpointStop_; });
    if (checkpointStop_) return;
    checkpointDue_ = false;
    lock.unlock();
    // Passive: folds in what no flush is writing, never blocks a flush. A
    // failure leaves the log as it is, for the next round or the close.
    sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
  }
}

void SqliteSettingsStore::StopCheckpointer() {
  if (checkpointer_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(checkpointMutex_);
      checkpointStop_ = true;
    }
    checkpointWake_.notify_one();
    checkpointer_.join();
  }
  if (checkpointDb_) sqlite3_close(checkpointDb_);
  checkpointDb_ = nullptr;
  checkpointStop_ = false;
  checkpointDue_ = false;
}

void SqliteSettingsStore::Close() {
  // The checkpoint connection goes first, so that closing the main one, the
  // last, folds the log into the file.
  StopCheckpointer();
  for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool SqliteSettingsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

int32_t SqliteSettingsStore::GetInt(std::string_view key, int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return def;
}

float SqliteSettingsStore::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return def;
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(def);
}

engine::SettingValue& SqliteSettingsStore::Slot(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), engine::SettingValue()).first;
  dirty_.Add(key);
  return it->second;
}

void SqliteSettingsStore::SetInt(std::string_view key, int32_t value) {
  Slot(key) = value;
}

void SqliteSettingsStore::SetFloat(std::string_view key, float value) {
  Slot(key) = value;
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  engine::SettingValue& slot = Slot(key);
  if (auto* s = std::get_if<std::string>(&slot)) {
    s->assign(value);  // reuses the old text's buffer
  } else {
    slot = std::string(value);
  }
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;  // not stored, or already gone with a pending DeleteAll
  values_.erase(it);
  dirty_.Add(key);
}

void SqliteSettingsStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

void SqliteSettingsStore::Save() {
  if (!db_ || (dirty_.empty() && !clearAll_)) return;
  std::string why;
  bool busy = false;
  if (!WriteDirty(why, busy)) {
    // The writes stay dirty, so the next flush tries them again.
    if (busy) {
      if (!saveBusy_)
        engine::Log::Line("settings store " + path_ +
                          " is in use by another program; changes are kept for the next save");
      saveBusy_ = true;
      return;
    }
    if (!saveFailing_)
      engine::Log::Error("settings store " + path_ + " could not be saved: " + why);
    saveFailing_ = true;
    return;
  }
  saveFailing_ = false;
  saveBusy_ = false;
  dirty_.clear();
  clearAll_ = false;
  if (checkpointer_.joinable() && ++flushesSinceCheckpoint_ >= kFlushesPerCheckpoint) {
    flushesSinceCheckpoint_ = 0;
    {
      std::lock_guard<std::mutex> lock(checkpointMutex_);
      checkpointDue_ = true;
    }
    checkpointWake_.notify_one();
  }
}

bool SqliteSettingsStore::WriteDirty(std::string& why, bool& busy) {
  const int rc = sqlite3_step(begin_);
  if (rc != SQLITE_DONE) {
    why = sqlite3_errmsg(db_);
    sqlite3_reset(begin_);
    // The write lock is another connection's: nothing was started, nothing to undo.
    busy = (rc & 0xff) == SQLITE_BUSY;
    return false;
  }
  sqlite3_reset(begin_);
  bool ok = !clearAll_ || StepDone(db_, deleteAll_, why);
  for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
    auto it = values_.find(*key);
    if (it == values_.end()) {
      sqlite3_bind_text64(delete_, 1, key->data(), key->size(), SQLITE_STATIC, SQLITE_UTF8);
      ok = StepDone(db_, delete_, why);
      continue;
    }
    sqlite3_bind_text64(upsert_, 1, key->data(), key->size(), SQLITE_STATIC, SQLITE_UTF8);
    const engine::SettingValue& value = it->second;
    if (auto* i = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(upsert_, 2, kKindInt);
      sqlite3_bind_int(upsert_, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
      sqlite3_bind_int(upsert_, 2, kKindFloat);
      sqlite3_bind_int(upsert_, 3, FloatBits(*f));
    } else {
      const std::string& s = std::get<std::string>(value);
      sqlite3_bind_int(upsert_, 2, kKindString);
      sqlite3_bind_text64(upsert_, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    ok = StepDone(db_, upsert_, why);
  }
  if (ok && StepDone(db_, commit_, why)) return true;
  std::string ignored;
  StepDone(db_, rollback_, ignored);
  return false;
}

void SqliteSettingsStore::DirtyKeys::Add(std::string_view key) {
  for (size_t i = 0; i < count_; ++i)
    if (keys_[i] == key) return;
  if (count_ < keys_.size()) {
    keys_[count_].assign(key);
  } else {
    // Room for any usual key: the slots take the keys in whatever order they
    // come, and a short key's slot must not grow when a long one lands in it.
    keys_.emplace_back().reserve(std::max<size_t>(key.size(), kDirtyKeyRoom));
    keys_.back().assign(key);
  }
  ++count_;
}

std::map<std::string, engine::SettingValue> SqliteSettingsStore::Snapshot() const {
  return {values_.begin(), values_.end()};
}

}  // namespace platform
