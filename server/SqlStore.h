#pragma once
// The boards' queries, written once for SQLite and PostgreSQL, over a small
// pool of connections (one request holds one at a time).

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/SqlConnection.h"
#include "server/Store.h"

namespace server {

class SqlStore final : public Store {
 public:
  // connect makes a new connection, or throws StoreError.
  SqlStore(std::function<std::unique_ptr<SqlConnection>()> connect, int connections);
  // Brings the schema up to date; throws StoreError.
  void Migrate();
  // A store on `connect`'s database, migrated; null with the reason in `error`.
  static std::unique_ptr<Store> Open(std::function<std::unique_ptr<SqlConnection>()> connect, int connections,
                                     std::string& error);

  Stored Submit(const Run& run) override;
  std::optional<Stored> Find(const std::string& hash) override;
  std::vector<Entry> Top(const std::string& board, int limit) override;
  std::vector<Entry> Around(const std::string& board, const std::string& player, int span) override;
  int SchemaVersion() override;

 private:
  class Lease;
  std::unique_ptr<SqlConnection> Take();
  void Give(std::unique_ptr<SqlConnection> c);
  static std::optional<Stored> StoredRun(SqlConnection& c, const std::string& hash);
  static int64_t RankOf(SqlConnection& c, const std::string& board, const std::string& player);

  std::function<std::unique_ptr<SqlConnection>()> connect_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
  int open_ = 0;
  int max_;
};

}  // namespace server
