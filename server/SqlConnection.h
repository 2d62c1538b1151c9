#pragma once
// One connection to a database, as the boards use it: numbered statements
// prepared on first use and kept, run with bound values, their rows as text.
// SqliteConnection and PostgresConnection are the two kinds; SqlStore holds
// every query, written once for both.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace server {

using SqlValue = std::variant<int64_t, std::string>;

struct SqlResult {
  std::vector<std::vector<std::string>> rows;
  int64_t changed = 0;  // rows an INSERT or UPDATE touched
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  // Runs `sql` (placeholders $1, $2, ... in order of first use) as a prepared
  // statement, prepared once per connection under `id`. Throws StoreError.
  virtual SqlResult Run(int id, const char* sql, const std::vector<SqlValue>& values) = 0;
  // Statements that take no value: transactions and the migrations' DDL.
  virtual void Execute(const std::string& sql) = 0;
  // Starts a transaction that writes (SQLite takes its write lock at once,
  // so two writers never deadlock upgrading).
  virtual void BeginWrite() = 0;
  // Starts a transaction whose reads all see one snapshot.
  virtual void BeginRead() = 0;
  // Starts the migrations' transaction, which no other process runs at the same time.
  virtual void BeginMigrations() = 0;
  // False once the connection is broken and must be replaced.
  virtual bool Healthy() const = 0;
};

}  // namespace server
