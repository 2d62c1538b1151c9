// The boards in one SQLite file: write-ahead logging so readers never wait
// for a writer, a full sync at each commit so an acknowledged score is on
// disk, and a busy timeout so writers of several threads take turns.

#include <sqlite3.h>

#include <map>

#include "server/SqlConnection.h"
#include "server/SqlStore.h"

namespace server {
namespace {

class SqliteConnection final : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path) {
    // NOMUTEX drops SQLite's own lock on the handle, so two threads must not use one connection at
    // the same time.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // A failed open usually still yields a handle, which owns the message and must be closed;
      // the text is copied first.
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("cannot open the database " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, 10000);
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
  }
  ~SqliteConnection() override {
    // Statements go first: sqlite3_close refuses to close a handle that still has some.
    for (auto& [id, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  SqlResult Run(int id, const char* sql, const std::vector<SqlValue>& values) override {
    sqlite3_stmt* s = Prepared(id, sql);
    sqlite3_reset(s);
    // A reset keeps the old bindings; clearing them makes a parameter without a value NULL instead
    // of the last call's.
    sqlite3_clear_bindings(s);
    for (size_t i = 0; i < values.size(); ++i) {
      // SQLite numbers $ parameters by first appearance, so in "b = $2 AND a = $1" the name $2 has
      // index 1. Looking the name up puts values[0] in $1 wherever it stands.
      const std::string name = "$" + std::to_string(i + 1);
      const int index = sqlite3_bind_parameter_index(s, name.c_str());
      if (index == 0) throw StoreError("statement " + std::to_string(id) + " has no " + name);
      const int rc = std::holds_alternative<int64_t>(values[i])
                         ? sqlite3_bind_int64(s, index, std::get<int64_t>(values[i]))
                         : sqlite3_bind_text(s, index, std::get<std::string>(values[i]).data(),
                                             int(std::get<std::string>(values[i]).size()), SQLITE_TRANSIENT);
      if (rc != SQLITE_OK) Fail("binding a value");
    }
    SqlResult out;
    for (;;) {
      const int rc = sqlite3_step(s);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        sqlite3_reset(s);
        Fail("running a statement");
      }
      auto& row = out.rows.emplace_back();
      for (int col = 0; col < sqlite3_column_count(s); ++col) {
        const unsigned char* text = sqlite3_column_text(s, col);
        // Every column is returned as text, and NULL becomes an empty string.
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      }
    }
    out.changed = sqlite3_changes(db_);
    sqlite3_reset(s);
    return out;
  }

  void Execute(const std::string& sql) override {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error ? error : "unknown error";
      sqlite3_free(error);
      throw StoreError("SQLite: " + why);
    }
  }
  // Takes the write lock at the start. A transaction that read first and wrote later could be
  // refused the lock without the busy timeout applying.
  void BeginWrite() override { Execute("BEGIN IMMEDIATE"); }
  void BeginRead() override { Execute("BEGIN"); }
  // The write lock keeps a second process's migrations out until these commit.
  void BeginMigrations() override { Execute("BEGIN IMMEDIATE"); }
  bool Healthy() const override { return true; }

 private:
  // The cache looks at the id alone, so an id must always come with the same SQL; a different text
  // under a known id would be ignored.
  sqlite3_stmt* Prepared(int id, const char* sql) {
    if (auto it = statements_.find(id); it != statements_.end()) return it->second;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) Fail("preparing a statement");
    statements_[id] = s;
    return s;
  }
  [[noreturn]] void Fail(const char* what) { throw StoreError(std::string("SQLite, ") + what + ": " + sqlite3_errmsg(db_)); }

  sqlite3* db_ = nullptr;
  std::map<int, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int connections, std::string& error) {
  // The path is captured by value because the store keeps this function and can call it after the
  // caller's string is gone.
  return SqlStore::Open([path] { return std::make_unique<SqliteConnection>(path); }, connections, error);
}

}  // namespace server
