// build/skyfold_monkey: plays the game with random input, checking every
// invariant after every frame. `./run monkey` runs it from the sanitizer build.
//
//   skyfold_monkey [--seed N] [--frames N] [--seeds K] [--progress N] [--data DIR]
//
// --seeds K plays K runs, seeds N to N + K - 1. One JSON line per run on
// standard output; a failure prints the seed, the frame and the replay command
// on standard error and exits 1. A crash or a sanitizer report is preceded by
// the seed and the frame it happened in.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/Reflect.h"
#include "tools/monkey/Monkey.h"

#if defined(__SANITIZE_ADDRESS__)
#define SKYFOLD_MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYFOLD_MONKEY_ASAN 1
#endif
#endif
#if SKYFOLD_MONKEY_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace monkey {
extern volatile int64_t currentFrame;
}

namespace {

volatile uint64_t currentSeed = 0;

// Async-signal-safe: formats into a fixed buffer and writes it.
void SayWhere() {
  char line[160];
  char digits[2][24];
  const uint64_t values[2] = {currentSeed, uint64_t(monkey::currentFrame)};
  for (int i = 0; i < 2; ++i) {
    char rev[24];
    int n = 0;
    uint64_t v = values[i];
    do rev[n++] = char('0' + v % 10), v /= 10;
    while (v);
    for (int j = 0; j < n; ++j) digits[i][j] = rev[n - 1 - j];
    digits[i][n] = 0;
  }
  std::strcpy(line, "monkey: died at seed ");
  std::strcat(line, digits[0]);
  std::strcat(line, " frame ");
  std::strcat(line, digits[1]);
  std::strcat(line, "; replay with ./run monkey --seed ");
  std::strcat(line, digits[0]);
  std::strcat(line, "\n");
  (void)!write(2, line, std::strlen(line));
}

#if !SKYFOLD_MONKEY_ASAN
extern "C" void OnFatalSignal(int sig) {
  SayWhere();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
#endif

bool ReadNumber(const std::string& text, int64_t lo, int64_t& out) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoll(text);
  return out >= lo;
}

}  // namespace

int main(int argc, char** argv) {
  monkey::Options options;
  int64_t seeds = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help") {
      std::cout << "usage: skyfold_monkey [--seed N] [--frames N] [--seeds K] [--progress N] "
                   "[--data DIR]\n";
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "skyfold_monkey: %s needs a value\n", flag.c_str());
      return 2;
    }
    const std::string value = argv[++i];
    int64_t n = 0;
    bool ok = true;
    if (flag == "--seed")
      ok = ReadNumber(value, 0, n), options.seed = uint64_t(n);
    else if (flag == "--frames")
      ok = ReadNumber(value, 1, n), options.frames = n;
    else if (flag == "--seeds")
      ok = ReadNumber(value, 1, n), seeds = n;
    else if (flag == "--progress")
      ok = ReadNumber(value, 0, n), options.progressEvery = n;
    else if (flag == "--data")
      options.data = value;
    else {
      std::fprintf(stderr, "skyfold_monkey: unknown flag %s\n", flag.c_str());
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "skyfold_monkey: %s takes a whole number, not '%s'\n", flag.c_str(),
                   value.c_str());
      return 2;
    }
  }
#if SKYFOLD_MONKEY_ASAN
  __sanitizer_set_death_callback(SayWhere);
#else
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, OnFatalSignal);
#endif

  const uint64_t first = options.seed;
  for (int64_t k = 0; k < seeds; ++k) {
    options.seed = first + uint64_t(k);
    currentSeed = options.seed;
    const monkey::Result r = monkey::Run(options);
    engine::Json line = {
        {"seed", options.seed},  {"frames", r.frames},         {"relaunches", r.relaunches},
        {"runs", r.runsStarted}, {"shopVisits", r.shopVisits}, {"purchases", r.purchases},
        {"events", r.events},    {"errorLines", r.errorLines}, {"digest", std::to_string(r.digest)},
        {"failed", nullptr}};
    if (r.failed) {
      line["failed"] = *r.failed;
      line["frame"] = r.failedFrame;
      line["detail"] = r.detail;
    }
    std::cout << engine::Json{{"monkey", line}}.dump() << std::endl;
    if (r.failed) {
      std::cerr << monkey::FailureReport(options, r);
      return 1;
    }
  }
  return 0;
}
