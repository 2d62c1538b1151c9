#include "server/SqlStore.h"

#include <algorithm>
#include <chrono>

namespace server {
namespace {

// Statement ids: each connection prepares a statement once, under its id.
enum Statement : int {
  kInsertRun,
  kUpsertEntry,
  kRunByHash,
  kEntryOf,
  kCountAbove,
  kTiesBefore,
  kHigher,
  kTiesAfter,
  kLower,
  kCountTiesBefore,
  kPage,
  kVersion,
  kNoteVersion,
};

constexpr const char* kInsertRunSql =
    "INSERT INTO runs (replay_hash, board, player, score, frames, created_ms)"
    " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (replay_hash) DO NOTHING";
// A player's entry holds their best; the name is always the latest given.
constexpr const char* kUpsertEntrySql =
    "INSERT INTO entries (board, player, name, score, achieved_ms) VALUES ($1, $2, $3, $4, $5)"
    " ON CONFLICT (board, player) DO UPDATE SET name = excluded.name,"
    " achieved_ms = CASE WHEN excluded.score > entries.score THEN excluded.achieved_ms"
    " ELSE entries.achieved_ms END,"
    " score = CASE WHEN excluded.score > entries.score THEN excluded.score ELSE entries.score END";
constexpr const char* kRunByHashSql = "SELECT board, player, score FROM runs WHERE replay_hash = $1";
constexpr const char* kEntryOfSql = "SELECT score, achieved_ms, name FROM entries WHERE board = $1 AND player = $2";
constexpr const char* kCountAboveSql = "SELECT COUNT(*) FROM entries WHERE board = $1 AND score > $2";
// Board order: higher scores first, then the earlier run, then (a tie of
// the same millisecond) the smaller player id. The window around an entry is
// read outwards from it, a few rows each way along the index, never counted
// or skipped through: a board of millions costs the same.
#define SKYFOLD_ENTRY_COLUMNS "SELECT name, score, player, achieved_ms FROM entries WHERE board = $1 AND "
constexpr const char* kTiesBeforeSql = SKYFOLD_ENTRY_COLUMNS
    "score = $2 AND (achieved_ms < $3 OR (achieved_ms = $3 AND player < $4))"
    " ORDER BY achieved_ms DESC, player DESC LIMIT $5";
constexpr const char* kHigherSql = SKYFOLD_ENTRY_COLUMNS
    "score > $2 ORDER BY score, achieved_ms DESC, player DESC LIMIT $3";
constexpr const char* kTiesAfterSql = SKYFOLD_ENTRY_COLUMNS
    "score = $2 AND (achieved_ms > $3 OR (achieved_ms = $3 AND player > $4))"
    " ORDER BY achieved_ms, player LIMIT $5";
constexpr const char* kLowerSql = SKYFOLD_ENTRY_COLUMNS
    "score < $2 ORDER BY score DESC, achieved_ms, player LIMIT $3";
#undef SKYFOLD_ENTRY_COLUMNS
constexpr const char* kCountTiesBeforeSql =
    "SELECT COUNT(*) FROM entries WHERE board = $1 AND score = $2 AND"
    " (achieved_ms < $3 OR (achieved_ms = $3 AND player < $4))";
constexpr const char* kPageSql =
    "SELECT name, score FROM entries WHERE board = $1"
    " ORDER BY score DESC, achieved_ms, player LIMIT $2";
constexpr const char* kVersionSql = "SELECT COALESCE(MAX(version), 0) FROM schema_migrations";
constexpr const char* kNoteVersionSql = "INSERT INTO schema_migrations (version, applied_ms) VALUES ($1, $2)";

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int64_t Number(const std::string& text) {
  try {
    return std::stoll(text);
  } catch (const std::exception&) {
    throw StoreError("the database returned a number that is not one: " + text);
  }
}

// Rolls back unless committed, whatever leaves the scope.
class Transaction {
 public:
  explicit Transaction(SqlConnection& c) : c_(c) {}
  ~Transaction() {
    if (!done_) try {
        c_.Execute("ROLLBACK");
      } catch (const StoreError&) {
      }
  }
  void Commit() {
    c_.Execute("COMMIT");
    done_ = true;
  }

 private:
  SqlConnection& c_;
  bool done_ = false;
};

}  // namespace

// One connection borrowed from the pool; a broken one is not given back.
class SqlStore::Lease {
 public:
  explicit Lease(SqlStore& s) : store_(s), c_(s.Take()) {}
  ~Lease() { store_.Give(std::move(c_)); }
  SqlConnection& operator*() { return *c_; }

 private:
  SqlStore& store_;
  std::unique_ptr<SqlConnection> c_;
};

SqlStore::SqlStore(std::function<std::unique_ptr<SqlConnection>()> connect, int connections)
    : connect_(std::move(connect)), max_(std::max(1, connections)) {}

std::unique_ptr<SqlConnection> SqlStore::Take() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return !idle_.empty() || open_ < max_; });
  if (!idle_.empty()) {
    std::unique_ptr<SqlConnection> c = std::move(idle_.back());
    idle_.pop_back();
    return c;
  }
  ++open_;
  lock.unlock();
  try {
    return connect_();
  } catch (...) {
    lock.lock();
    --open_;
    freed_.notify_one();
    throw;
  }
}

void SqlStore::Give(std::unique_ptr<SqlConnection> c) {
  std::lock_guard lock(mutex_);
  if (c && c->Healthy())
    idle_.push_back(std::move(c));
  else
    --open_;
  freed_.notify_one();
}

void SqlStore::Migrate() {
  Lease lease(*this);
  SqlConnection& c = *lease;
  c.BeginMigrations();
  Transaction t(c);
  c.Execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_ms BIGINT NOT NULL)");
  const int64_t have = Number(c.Run(kVersion, kVersionSql, {}).rows.at(0).at(0));
  const auto& all = Migrations();
  if (have > int64_t(all.size()))
    throw StoreError("the database's schema (version " + std::to_string(have) +
                     ") is newer than this server's (" + std::to_string(all.size()) + ")");
  for (size_t i = size_t(have); i < all.size(); ++i) {
    c.Execute(all[i]);
    c.Run(kNoteVersion, kNoteVersionSql, {int64_t(i + 1), NowMs()});
  }
  t.Commit();
}

int SqlStore::SchemaVersion() {
  Lease lease(*this);
  return int(Number((*lease).Run(kVersion, kVersionSql, {}).rows.at(0).at(0)));
}

int64_t SqlStore::RankOf(SqlConnection& c, const std::string& board, const std::string& player) {
  const SqlResult entry = c.Run(kEntryOf, kEntryOfSql, {board, player});
  if (entry.rows.empty()) return 0;
  const int64_t score = Number(entry.rows[0][0]);
  return Number(c.Run(kCountAbove, kCountAboveSql, {board, score}).rows.at(0).at(0)) + 1;
}

Stored SqlStore::Submit(const Run& run) {
  Lease lease(*this);
  SqlConnection& c = *lease;
  c.BeginWrite();
  Transaction t(c);
  Stored out;
  const SqlResult inserted = c.Run(kInsertRun, kInsertRunSql,
                                   {run.hash, run.board, run.player, int64_t(run.score), int64_t(run.frames), run.nowMs});
  if (inserted.changed == 0) {
    // Seen before: answer with what was stored then, change nothing.
    std::optional<Stored> before = StoredRun(c, run.hash);
    if (!before) throw StoreError("a run both is and is not stored");
    out = *before;
  } else {
    c.Run(kUpsertEntry, kUpsertEntrySql, {run.board, run.player, run.name, int64_t(run.score), run.nowMs});
    out.board = run.board;
    out.score = run.score;
    out.rank = RankOf(c, run.board, run.player);
  }
  t.Commit();
  return out;
}

std::optional<Stored> SqlStore::Find(const std::string& hash) {
  Lease lease(*this);
  SqlConnection& c = *lease;
  c.BeginRead();
  Transaction t(c);
  std::optional<Stored> out = StoredRun(c, hash);
  t.Commit();
  return out;
}

std::optional<Stored> SqlStore::StoredRun(SqlConnection& c, const std::string& hash) {
  const SqlResult run = c.Run(kRunByHash, kRunByHashSql, {hash});
  if (run.rows.empty()) return std::nullopt;
  Stored out;
  out.duplicate = true;
  out.board = run.rows[0][0];
  out.score = int32_t(Number(run.rows[0][2]));
  out.rank = RankOf(c, out.board, run.rows[0][1]);
  return out;
}

std::vector<Entry> SqlStore::Top(const std::string& board, int limit) {
  Lease lease(*this);
  const SqlResult page = (*lease).Run(kPage, kPageSql, {board, int64_t(limit)});
  std::vector<Entry> rows;
  rows.reserve(page.rows.size());
  for (const auto& r : page.rows) rows.push_back(Entry{0, r[0], int32_t(Number(r[1])), false});
  AssignRanks(rows, 1, 1);
  return rows;
}

std::vector<Entry> SqlStore::Around(const std::string& board, const std::string& player, int span) {
  Lease lease(*this);
  SqlConnection& c = *lease;
  // One snapshot for every read, so a submission between them cannot shift the window.
  c.BeginRead();
  Transaction t(c);
  const SqlResult entry = c.Run(kEntryOf, kEntryOfSql, {board, player});
  if (entry.rows.empty()) return {};
  const int64_t score = Number(entry.rows[0][0]), at = Number(entry.rows[0][1]);
  const auto rows = [&](int id, const char* sql, std::vector<SqlValue> values) { return c.Run(id, sql, values).rows; };
  // Nearest first, each way.
  auto before = rows(kTiesBefore, kTiesBeforeSql, {board, int64_t(score), at, player, int64_t(span)});
  if (int(before.size()) < span) {
    auto higher = rows(kHigher, kHigherSql, {board, int64_t(score), int64_t(span - int(before.size()))});
    before.insert(before.end(), higher.begin(), higher.end());
  }
  auto after = rows(kTiesAfter, kTiesAfterSql, {board, int64_t(score), at, player, int64_t(span)});
  if (int(after.size()) < span) {
    auto lower = rows(kLower, kLowerSql, {board, int64_t(score), int64_t(span - int(after.size()))});
    after.insert(after.end(), lower.begin(), lower.end());
  }
  std::vector<Entry> window;
  window.reserve(before.size() + 1 + after.size());
  for (auto it = before.rbegin(); it != before.rend(); ++it) window.push_back(Entry{0, (*it)[0], int32_t(Number((*it)[1])), false});
  window.push_back(Entry{0, entry.rows[0][2], int32_t(score), true});
  for (const auto& r : after) window.push_back(Entry{0, r[0], int32_t(Number(r[1])), false});
  // The first row's rank counts the higher scores; its place adds the ties before it.
  const auto& first = before.empty() ? std::vector<std::string>{"", std::to_string(score), player, std::to_string(at)}
                                     : before.back();
  const int64_t firstScore = Number(first[1]);
  const int64_t firstRank = Number(c.Run(kCountAbove, kCountAboveSql, {board, firstScore}).rows.at(0).at(0)) + 1;
  const int64_t firstPlace =
      firstRank + Number(c.Run(kCountTiesBefore, kCountTiesBeforeSql, {board, firstScore, Number(first[3]), first[2]})
                             .rows.at(0).at(0));
  AssignRanks(window, firstPlace, firstRank);
  t.Commit();
  return window;
}

std::unique_ptr<Store> SqlStore::Open(std::function<std::unique_ptr<SqlConnection>()> connect, int connections,
                                      std::string& error) {
  try {
    auto store = std::make_unique<SqlStore>(std::move(connect), connections);
    store->Migrate();
    return store;
  } catch (const StoreError& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace server
