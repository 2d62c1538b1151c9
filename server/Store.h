#pragma once
// Where the boards live: SQLite (one file) or PostgreSQL, one schema for
// both, brought up to date by numbered migrations at start. Every statement
// that takes a value is prepared; every submission is one transaction, so a
// process killed half-way leaves either the whole run or none of it. A
// server process keeps nothing of its own: several can share one PostgreSQL.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

// A database that failed under a request; the API answers 503.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Run {
  std::string hash;    // SHA-256 of the replay's bytes, hex: one replay counts once
  std::string board;
  std::string player;  // 32 lowercase hex characters
  std::string name;
  int32_t score = 0;
  uint32_t frames = 0;
  int64_t nowMs = 0;
};

struct Stored {
  bool duplicate = false;  // the replay was stored before; nothing changed
  std::string board;       // of the stored run
  int32_t score = 0;       // of the stored run
  int64_t rank = 0;        // the player's place on the board, 1 = first
};

struct Entry {
  int64_t rank = 0;  // equal scores share a rank
  std::string name;
  int32_t score = 0;
  bool me = false;
};

class Store {
 public:
  virtual ~Store() = default;
  // Keeps the run and the player's best on its board. Throws StoreError.
  virtual Stored Submit(const Run& run) = 0;
  // The run stored for this replay hash, if any.
  virtual std::optional<Stored> Find(const std::string& hash) = 0;
  // The first `limit` entries, best first.
  virtual std::vector<Entry> Top(const std::string& board, int limit) = 0;
  // Up to `span` entries either side of the player's, theirs marked; empty
  // when the player has no entry on the board.
  virtual std::vector<Entry> Around(const std::string& board, const std::string& player, int span) = 0;
  // The schema version in the database.
  virtual int SchemaVersion() = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL, anything else is a
// SQLite file. Migrates before returning; nullptr with error set on failure.
std::unique_ptr<Store> OpenStore(const std::string& db, int connections, std::string& error);

// The migrations, oldest first: migration i takes the schema to version i + 1.
// Written in the SQL both databases read alike.
const std::vector<std::string>& Migrations();

// Ranks for rows already in board order, the first at 1-based place
// `firstPlace` with rank `firstRank`: equal scores share a rank, and a new
// score takes its place number.
void AssignRanks(std::vector<Entry>& rows, int64_t firstPlace, int64_t firstRank);

}  // namespace server
