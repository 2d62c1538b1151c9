#pragma once
// What the score server's tests share: sessions recorded once by the
// headless game, the real server started on loopback, and a throwaway
// PostgreSQL cluster the tests make themselves.

#include <httplib.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/replay/ReplayFile.h"

namespace servertest {

// A folder under the temp dir, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string BinDir();  // the build tree (SKYFOLD_BIN)

struct Recorded {
  std::vector<uint8_t> bytes;
  int32_t score = 0;
  game::ReplayFile File() const;
};

// Sessions flown by the headless game's autopilot, recorded once per test
// binary: prefixes of one ordinary session (each a second longer),
// one long session, and prefixes of today's daily tower (3).
struct Recordings {
  static constexpr int kOrdinary = 24;
  std::vector<Recorded> ordinary;
  Recorded longRun;
  std::vector<Recorded> daily;
  int32_t today = -1;  // the UTC day the daily ones fly
  static const Recordings& Get();
};

std::vector<uint8_t> Encode(const game::ReplayFile& f);

// A player id made from a number: 32 lowercase hex characters.
std::string PlayerId(int n);

// The body of POST /v1/runs.
std::string RunBody(const std::string& player, const std::string& name, const std::string& board, int64_t score,
                    const std::vector<uint8_t>& replay);

std::string DailyBoard(int32_t day);

// skyfold-server on 127.0.0.1 and a port of its choosing.
class ServerProcess {
 public:
  ServerProcess(std::string db, std::vector<std::string> extra = {});
  ~ServerProcess();
  bool Start();  // false when it did not say it listens within 20 s
  void Kill();   // SIGKILL, no goodbye
  // SIGTERM; true when it then ended by itself within 5 s (else it is killed).
  bool Stop();
  int port() const { return port_; }
  httplib::Client Client() const;

 private:
  std::string db_;
  std::vector<std::string> extra_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A PostgreSQL cluster in a temp folder on a loopback port, run as a user
// that is not root (the server refuses root), stopped at exit. Empty when
// PostgreSQL's programs are not installed.
class Postgres {
 public:
  static Postgres* Get();  // nullptr with the reason in Why()
  static const std::string& Why();
  // A fresh database's URL.
  std::string NewDatabase();
  ~Postgres();

 private:
  Postgres() = default;
  std::string bin_, dir_, user_;
  int port_ = 0;
  int databases_ = 0;
};

// True when the tests run in CI: a missing PostgreSQL is then a failure.
bool InCi();

// A fresh database of the kind a parameterised test names ("sqlite": a file
// in `folder`; "postgresql": a new database of the throwaway cluster); empty
// when PostgreSQL cannot be had.
std::string TestDatabase(const std::string& kind, const std::string& folder);

// In a parameterised test's SetUp: the database, or a skip (a failure in CI).
#define SKYFOLD_TEST_DATABASE(db, kind, folder)                                             \
  do {                                                                                      \
    db = TestDatabase(kind, folder);                                                        \
    if (db.empty()) {                                                                       \
      if (InCi()) FAIL() << "CI runs the PostgreSQL suite: " << Postgres::Why();            \
      GTEST_SKIP() << Postgres::Why();                                                      \
    }                                                                                       \
  } while (false)

// The first cell of a query's first row, straight from the database (not the server).
std::string QueryOne(const std::string& db, const std::string& sql);

}  // namespace servertest
