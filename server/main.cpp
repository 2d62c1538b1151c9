// skyfold-server: the score server. It keeps a board only of scores it has
// seen earned: every submitted replay is flown again by the game's own
// simulation before its score is stored. See docs/scoreboard-server.md.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "server/Api.h"
#include "server/HttpServer.h"
#include "server/Store.h"
#include "server/VerifierPool.h"

namespace {

constexpr const char* kUsage =
    "usage: skyfold-server [--db FILE|postgresql://...] [--bind ADDRESS] [--port N]\n"
    "                      [--workers N] [--queue N] [--frame-cap N] [--cpu-budget-ms N]\n"
    "                      [--runs-per-minute-player N] [--runs-per-minute-address N]\n"
    "                      [--reads-per-second-address N] [--connections N] [--threads N]\n"
    "                      [--trust-proxy]\n";

// Returns the exit status as well as printing, so main can leave with "return Fail(...)".
int Fail(const std::string& what) {
  std::fprintf(stderr, "skyfold-server: %s\n", what.c_str());
  return 2;
}

// A whole number from lo to hi, or nullopt.
std::optional<long> Whole(const std::string& text, long lo, long hi) {
  // Digits only, so signs and spaces are refused, and at most 12 of them, which keeps stol within
  // a 64-bit long.
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const long v = std::stol(text);
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

std::string SelfPath() {
  char path[4096];
  // readlink writes no terminating zero; one byte of the buffer is held back for it.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  path[n] = 0;
  return path;
}

}  // namespace

// One binary plays two parts: the server, and with --verifier the child process that the server's
// pool starts. Both read their flags through the same loop, then part ways before anything is
// opened.
int main(int argc, char** argv) {
  std::map<std::string, std::string> flags;
  bool trustProxy = false, verifier = false;
  // Flags with a value, each with its bounds (0, 0: any text).
  const std::map<std::string, std::pair<long, long>> valued = {
      {"--db", {0, 0}},           {"--bind", {0, 0}},          {"--port", {0, 65535}},
      {"--workers", {1, 256}},    {"--queue", {1, 100000}},    {"--frame-cap", {1, 10000000}},
      {"--cpu-budget-ms", {10, 600000}}, {"--runs-per-minute-player", {0, 1000000}},
      {"--runs-per-minute-address", {0, 1000000}}, {"--reads-per-second-address", {0, 1000000}},
      {"--connections", {1, 256}}, {"--threads", {2, 1024}}};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--trust-proxy") {
      trustProxy = true;
      continue;
    }
    if (arg == "--verifier") {
      verifier = true;
      continue;
    }
    // Both "--port=80" and "--port 80" work. The split is at the first '=', so a value may contain
    // more of them. In the second form the next argument is taken as the value whatever it looks
    // like.
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    } else if (valued.count(arg)) {
      if (i + 1 >= argc) return Fail(arg + " needs a value");
      value = argv[++i];
    }
    const auto range = valued.find(arg);
    if (range == valued.end()) return Fail("unknown option '" + arg + "'\n" + kUsage);
    if (flags.count(arg)) return Fail(arg + " is given twice");
    // Only flags with a nonzero upper bound are checked as numbers; --db and --bind pass as they
    // are. This check is also what lets the stol in number run later without throwing.
    if (range->second.second != 0 && !Whole(value, range->second.first, range->second.second))
      return Fail(arg + " takes a whole number from " + std::to_string(range->second.first) + " to " +
                  std::to_string(range->second.second) + ", not '" + value + "'");
    flags[arg] = value;
  }
  const auto number = [&](const char* flag, long fallback) {
    return flags.count(flag) ? std::stol(flags[flag]) : fallback;
  };
  const long frameCap = number("--frame-cap", 150000);
  // A verifier needs only the frame cap. It leaves here, before the database is opened, a port is
  // bound or a pool of its own is started.
  if (verifier) return server::RunVerifier(uint32_t(frameCap));

  // A client that goes away mid-answer, or a verifier that dies, must not end the server.
  signal(SIGPIPE, SIG_IGN);
  // Comes before the pool starts its threads, because a new thread inherits the signal mask of the
  // one that creates it.
  server::BlockStopSignals();
  const std::string db = flags.count("--db") ? flags["--db"] : "board.db";
  // hardware_concurrency may return 0 when the count is unknown; that is taken as one core.
  const long cores = std::max(1u, std::thread::hardware_concurrency());
  std::string error;
  std::unique_ptr<server::Store> store = server::OpenStore(db, int(number("--connections", 8)), error);
  if (!store) return Fail(error);

  server::VerifierPoolOptions pool;
  pool.executable = SelfPath();
  if (pool.executable.empty()) return Fail("cannot find its own executable for the verifiers");
  // The children get the server's own frame cap, so a changed --frame-cap holds for the replays
  // they fly.
  pool.arguments = {"--verifier", "--frame-cap", std::to_string(frameCap)};
  // Half the cores, but at least one worker: 8 cores give 4, and a single core gives 1 instead of
  // 0.
  pool.workers = int(number("--workers", std::max(1L, cores / 2)));
  pool.queue = size_t(number("--queue", 64));
  pool.cpuBudget = std::chrono::milliseconds(number("--cpu-budget-ms", 5000));
  // The order of these locals matters. They are destroyed in reverse: the handlers first, then the
  // pool, which answers the jobs still queued and joins its workers, and the store last. The
  // handlers are given both the store and the pool, so both must outlive them.
  server::VerifierPool verifiers(pool);

  server::ApiOptions api;
  api.runsPerMinutePlayer = double(number("--runs-per-minute-player", 10));
  api.runsPerMinuteAddress = double(number("--runs-per-minute-address", 30));
  api.readsPerSecondAddress = double(number("--reads-per-second-address", 20));
  server::Api handlers(*store, verifiers, api);

  server::HttpOptions http;
  http.bind = flags.count("--bind") ? flags["--bind"] : "127.0.0.1";
  http.port = int(number("--port", 8090));
  http.threads = int(number("--threads", 32));
  http.trustProxy = trustProxy;
  // The HTTP server's body limit is copied from the API's options, so the two agree.
  http.maxBody = api.maxBody;
  // The database's address may hold a password: only SQLite's file is named.
  const std::string where = db.find("://") == std::string::npos ? db : "PostgreSQL";
  // The callback prints the port it is handed, not the flag's, since --port accepts 0.
  const bool ok = server::ServeHttp(handlers, http, [&](int port) {
    std::printf("skyfold-server: listening on http://%s:%d (%s, %d verifiers)\n", http.bind.c_str(), port,
                where.c_str(), pool.workers);
    // Output to a pipe or a file is buffered in blocks; without the flush this line could stay
    // unseen while the server runs.
    std::fflush(stdout);
  });
  if (!ok) return Fail("cannot listen on " + http.bind + ":" + std::to_string(http.port));
  return 0;
}
