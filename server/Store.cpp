/*
 * Picks the database behind the boards from the form of its address, and holds what both databases
 * share: the schema steps and the ranking rule. The steps are plain SQL text in a fixed order, and
 * ranking works on rows already fetched and sorted, so neither needs a connection.
 */
#include "server/Store.h"

namespace server {

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int connections, std::string& error);
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections, std::string& error);

std::unique_ptr<Store> OpenStore(const std::string& db, int connections, std::string& error) {
  if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0)
    return OpenPostgresStore(db, connections, error);
  return OpenSqliteStore(db, connections, error);
}

const std::vector<std::string>& Migrations() {
  static const std::vector<std::string> all = {
      // 1: runs (one row per replay ever accepted, keyed on its hash) and
      // entries (each player's best on each board).
      "CREATE TABLE runs ("
      " replay_hash TEXT PRIMARY KEY,"
      " board TEXT NOT NULL,"
      " player TEXT NOT NULL,"
      " score INTEGER NOT NULL,"
      " frames INTEGER NOT NULL,"
      " created_ms BIGINT NOT NULL);"
      "CREATE TABLE entries ("
      " board TEXT NOT NULL,"
      " player TEXT NOT NULL,"
      " name TEXT NOT NULL,"
      " score INTEGER NOT NULL,"
      " achieved_ms BIGINT NOT NULL,"
      " PRIMARY KEY (board, player));"
      "CREATE INDEX entries_order ON entries (board, score DESC, achieved_ms, player);",
  };
  return all;
}

// Only neighbours are compared, so the rows must be sorted by score. With firstPlace 5, firstRank
// 4 and scores 80, 80, 70 the ranks are 4, 4, 7: the first row ties with one above the slice, and
// the last takes its place, 5 + 2.
void AssignRanks(std::vector<Entry>& rows, int64_t firstPlace, int64_t firstRank) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i == 0)
      rows[i].rank = firstRank;
    else
      rows[i].rank = rows[i].score == rows[i - 1].score ? rows[i - 1].rank : firstPlace + int64_t(i);
  }
}

}  // namespace server
