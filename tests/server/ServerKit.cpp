/*
 * Gives the score server's tests real inputs and real back ends. Recordings::Get flies the
 * headless game once and keeps its replays in memory, and RunBody turns such a replay into a
 * submission. ServerProcess spawns the server binary on a port the system picks and learns that
 * port from the server's first output line, so Start must succeed before Client is useful.
 * Postgres::Get sets up one shared cluster on first use and remembers failure as well as success,
 * with the reason left in pgWhy. QueryOne goes round the server and reads either kind of database
 * directly.
 */
#include "ServerKit.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <libpq-fe.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glob.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "game/replay/DailyTower.h"
#include "game/shop/Base64.h"

extern char** environ;

namespace servertest {
namespace fs = std::filesystem;

// mkdtemp overwrites the six X's in place, so it needs the writable buffer of t, and path_ is
// copied only after the final name is there.
TempDir::TempDir() {
  std::string t = (fs::temp_directory_path() / "skyfold-server-test-XXXXXX").string();
  if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
  path_ = t;
}
// The error_code overload keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// Without SKYFOLD_BIN the path is relative, so the tests must then run from the folder that holds
// build.
std::string BinDir() {
  const char* b = std::getenv("SKYFOLD_BIN");
  return b ? b : "build";
}

// A variable that is unset, empty, "false" or "0" counts as not being in CI; other values, even
// "no", count as CI.
bool InCi() {
  const char* ci = std::getenv("CI");
  return ci && *ci && std::string(ci) != "false" && std::string(ci) != "0";
}

// Kinds other than "postgresql" get a SQLite path in the folder. The file is not created here, and
// the folder must outlive its use.
std::string TestDatabase(const std::string& kind, const std::string& folder) {
  if (kind != "postgresql") return folder + "/board.db";
  Postgres* pg = Postgres::Get();
  return pg ? pg->NewDatabase() : std::string();
}

// Decodes afresh on each call and returns a copy, so a test may alter the result without touching
// the shared recording.
game::ReplayFile Recorded::File() const {
  std::string error;
  auto f = game::ReplayFile::Decode(bytes, error);
  if (!f) throw std::runtime_error("a recording does not decode: " + error);
  return *f;
}

std::vector<uint8_t> Encode(const game::ReplayFile& f) { return f.Encode(); }

std::string PlayerId(int n) {
  // 32 digits and the closing NUL. PlayerId(10) gives 31 zeros followed by "a".
  char id[33];
  std::snprintf(id, sizeof id, "%032x", n);
  return id;
}

// Nothing is validated here, so a test can pass a wrong name, board or score and have it reach the
// server as given.
std::string RunBody(const std::string& player, const std::string& name, const std::string& board, int64_t score,
                    const std::vector<uint8_t>& replay) {
  return nlohmann::json{{"player", player}, {"name", name}, {"board", board}, {"score", score},
                        {"replay", game::Base64::Encode(replay)}}
      .dump();
}

std::string DailyBoard(int32_t day) { return "daily-" + game::DailyDate(day); }

namespace {

// Runs argv, its output to outPath; the exit status (-1: could not run).
int RunProgram(const std::vector<std::string>& args, const std::string& outPath) {
  std::vector<char*> argv;
  // The pointers borrow the strings in args, which must stay unchanged until the spawn; the list
  // must end with a null.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open of descriptor 1: stderr is made a copy of whatever stdout is at that
  // moment, so both end up in outPath.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid;
  // The p variant searches PATH, which a bare name such as "runuser" needs.
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal has no exit status and also gives -1, so callers need only compare
  // with 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, which suits its use in error messages.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Recorded Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Recorded r;
  r.bytes.assign(std::istreambuf_iterator<char>(in), {});
  // The expected score comes from the replay itself. File() throws here if the recording does not
  // decode, so a bad one is caught before a test uses it.
  r.score = r.File().finalScore;
  return r;
}

// Plays SCRIPT in the headless game with a data folder of its own.
void Headless(const std::string& dir, const std::string& name, const std::string& script) {
  const std::string scriptPath = dir + "/" + name + ".txt";
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before the game opens it.
  std::ofstream(scriptPath) << script;
  const std::string log = dir + "/" + name + ".log";
  const int status = RunProgram({BinDir() + "/skyfold", "--headless", "--seed", "7", "--data", dir + "/data",
                                 "--script", scriptPath}, log);
  if (status != 0) throw std::runtime_error("the headless game failed recording " + name + ":\n" + ReadText(log));
}

}  // namespace

// The static's initialiser runs once even when threads race to it, and the object is never
// deleted, so references stay valid until the process ends. If recording throws, the next call
// tries again.
const Recordings& Recordings::Get() {
  static Recordings* r = [] {
    auto* out = new Recordings;
    TempDir dir;
    std::string ordinary = "frames 2\nautopilot on\ntap PlayButton\n";
    ordinary += "wait 2\n";
    // The waits add up within one session: run0 is saved after 2 + 1 = 3, run23 after 26, and the
    // long replay after 26 + 40 = 66.
    for (int i = 0; i < kOrdinary; ++i) ordinary += "wait 1\nreplay save run" + std::to_string(i) + ".replay\n";
    ordinary += "wait 40\nreplay save long.replay\n";
    Headless(dir.path(), "ordinary", ordinary);
    // The daily session's writes stay in memory, but a replay asked for by name is the player's.
    std::string daily = "frames 1\ndaily\nframes 3\nautopilot on\n";
    for (int i = 0; i < 3; ++i) daily += "wait 12\nreplay save daily" + std::to_string(i) + ".replay\n";
    daily += "daily status\n";
    Headless(dir.path(), "daily", daily);
    // The files are read into memory before dir goes out of scope and deletes them.
    for (int i = 0; i < kOrdinary; ++i) out->ordinary.push_back(Load(dir.path() + "/data/run" + std::to_string(i) + ".replay"));
    out->longRun = Load(dir.path() + "/data/long.replay");
    for (int i = 0; i < 3; ++i) out->daily.push_back(Load(dir.path() + "/data/daily" + std::to_string(i) + ".replay"));
    // The day is taken from the recording, not from a clock, so it still matches the replays if
    // midnight passes during the tests.
    out->today = out->daily[0].File().dailyDay;
    return out;
  }();
  return *r;
}

ServerProcess::ServerProcess(std::string db, std::vector<std::string> extra)
    : db_(std::move(db)), extra_(std::move(extra)) {}

ServerProcess::~ServerProcess() { Kill(); }

bool ServerProcess::Start() {
  // O_CLOEXEC keeps both pipe ends out of spawned programs. A stray copy of the write end in
  // another child would hold back the end of file that the read loop relies on.
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  std::vector<std::string> args = {BinDir() + "/skyfold-server", "--db", db_, "--port", "0",
                                   // The tests submit many runs from one address.
                                   "--runs-per-minute-player", "1000", "--runs-per-minute-address", "100000",
                                   "--reads-per-second-address", "100000", "--workers", "2"};
  // Later flags of the same name replace these.
  for (size_t i = 0; i + 1 < extra_.size(); i += 2) {
    bool replaced = false;
    for (size_t k = 3; k + 1 < args.size(); ++k)
      if (args[k] == extra_[i]) {
        args[k + 1] = extra_[i + 1];
        replaced = true;
      }
    if (!replaced) {
      args.push_back(extra_[i]);
      args.push_back(extra_[i + 1]);
    }
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy made at descriptor 1 does not inherit close-on-exec, so it alone survives into the
  // server.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or a server that dies before printing a line would leave
  // the read below waiting for ever.
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    pid_ = -1;
    return false;
  }
  // "skyfold-server: listening on http://127.0.0.1:PORT (...)"
  std::string line;
  char c;
  while (line.find('\n') == std::string::npos && read(out[0], &c, 1) == 1) line.push_back(c);
  close(out[0]);
  const size_t at = line.find("127.0.0.1:");
  // pid_ stays set on this path, so the child is still owned and the destructor kills it.
  if (at == std::string::npos) return false;
  port_ = std::atoi(line.c_str() + at + 10);
  return port_ > 0;
}

void ServerProcess::Kill() {
  if (pid_ < 0) return;
  kill(pid_, SIGKILL);
  // Reaping leaves no zombie, and clearing pid_ makes a second Kill harmless, since that number
  // may later belong to another process.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

bool ServerProcess::Stop() {
  if (pid_ < 0) return true;
  kill(pid_, SIGTERM);
  // 250 polls of 20 ms make 5 s. Ending in time is not enough: the exit status must be 0, and
  // death by the signal itself returns false.
  for (int i = 0; i < 250; ++i) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Kill();
  return false;
}

// Each call builds a new client, so threads can each have their own connection. It needs the port
// that Start found.
httplib::Client ServerProcess::Client() const {
  httplib::Client c("127.0.0.1", port_);
  c.set_read_timeout(30, 0);
  return c;
}

namespace {

// Set while Postgres::Get runs its initialiser, so it says nothing useful before the first Get.
std::string pgWhy;

// argv run as `user` when that is not us (initdb and the server refuse root).
std::vector<std::string> As(const std::string& user, std::vector<std::string> argv) {
  if (user.empty()) return argv;
  // The "--" ends runuser's own options, so flags such as -D reach the program being run.
  argv.insert(argv.begin(), {"runuser", "-u", user, "--"});
  return argv;
}

// A loopback port nothing listens on now.
int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

}  // namespace

const std::string& Postgres::Why() { return pgWhy; }

Postgres* Postgres::Get() {
  static Postgres* pg = []() -> Postgres* {
    glob_t g;
    if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &g) != 0 || g.gl_pathc == 0) {
      pgWhy = "PostgreSQL's programs are not installed (the postgresql package)";
      return nullptr;
    }
    auto* p = new Postgres;
    // glob sorts its matches as text, and the last one is used.
    p->bin_ = fs::path(g.gl_pathv[g.gl_pathc - 1]).parent_path().string();
    globfree(&g);
    std::string dir = (fs::temp_directory_path() / "skyfold-pg-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
      pgWhy = "no temp folder";
      return nullptr;
    }
    p->dir_ = dir;
    if (geteuid() == 0) {
      p->user_ = "nobody";
      // mkdtemp makes the folder for its owner alone, so it must change hands before initdb runs
      // as nobody.
      if (chown(dir.c_str(), 65534, 65534) != 0) {
        pgWhy = "cannot give the cluster's folder to nobody";
        return nullptr;
      }
    }
    const std::string log = dir + "/setup.log";
    // The log goes where the cluster's user may write.
    if (RunProgram(As(p->user_, {p->bin_ + "/initdb", "-D", dir + "/data", "-U", "skyfold", "--auth=trust",
                                 "-E", "UTF8", "--no-sync", "--no-instructions"}),
                   log) != 0) {
      pgWhy = "initdb failed: " + ReadText(log);
      std::error_code ec;
      fs::remove_all(dir, ec);
      return nullptr;
    }
    // Each attempt draws a new port. With -w, pg_ctl returns 0 only once the server is ready, so
    // no later wait is needed. The -k option puts the Unix socket in the cluster's own folder.
    for (int attempt = 0; attempt < 5; ++attempt) {
      p->port_ = FreePort();
      const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(p->port_) + " -k " + dir +
                                  " -c fsync=off -c max_connections=200";
      if (RunProgram(As(p->user_, {p->bin_ + "/pg_ctl", "-D", dir + "/data", "-o", options, "-l",
                                   dir + "/server.log", "-w", "-t", "60", "start"}),
                     log) == 0) {
        // Registered only after a successful start. By exit the static is initialised, so Get()
        // hands back this same pointer.
        std::atexit([] { delete Get(); });
        return p;
      }
    }
    // The log lies inside dir, so it is read before the folder is removed.
    pgWhy = "the PostgreSQL server did not start: " + ReadText(dir + "/server.log");
    std::error_code ec;
    fs::remove_all(dir, ec);
    return nullptr;
  }();
  return pg;
}

Postgres::~Postgres() {
  // The server must stop before its files go. An immediate stop skips the orderly shutdown, which
  // data about to be deleted does not need.
  RunProgram(As(user_, {bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "immediate", "stop"}), "/dev/null");
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string Postgres::NewDatabase() {
  const std::string name = "skyfold_test_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
  const std::string base = "postgresql://skyfold@127.0.0.1:" + std::to_string(port_) + "/";
  // CREATE DATABASE needs a connection to a database that already exists, hence "postgres".
  // QueryOne throws if it fails, so a returned URL names a database that was made.
  QueryOne(base + "postgres", "CREATE DATABASE " + name);
  return base + name;
}

// The URL prefix picks the library; anything else is a SQLite path. PostgreSQL errors throw, while
// a SQLite error, no row and a NULL cell all give an empty string.
std::string QueryOne(const std::string& db, const std::string& sql) {
  if (db.rfind("postgresql://", 0) == 0) {
    PGconn* c = PQconnectdb(db.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
      const std::string why = PQerrorMessage(c);
      PQfinish(c);
      throw std::runtime_error(why);
    }
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    // A command without rows, such as CREATE DATABASE, ends with PGRES_COMMAND_OK and leaves this
    // empty. The text is copied because PQclear frees the result's memory.
    std::string out = status == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    const std::string why = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throw std::runtime_error(why);
    return out;
  }
  sqlite3* d = nullptr;
  sqlite3_open(db.c_str(), &d);
  std::string out;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(d, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s, 0);
    // Copied before sqlite3_finalize, which ends the life of the column's text.
    out = t ? reinterpret_cast<const char*>(t) : "";
  }
  sqlite3_finalize(s);
  sqlite3_close(d);
  return out;
}

}  // namespace servertest
