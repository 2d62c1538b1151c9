// What a settings flush costs the main thread on the real store: the SQLite
// file the native game keeps, in a folder given on the command line (put it
// on the disk the game's data folder lives on). Each flush writes what a
// crystal picked up writes (two counters) and calls Save, as the game does.
//
//   skyfold_flush_cost FOLDER [--flushes N]
//
// Prints one JSON line: {"flushes", "median_us", "p99_us", "max_us", "persisted"};
// "persisted" says a fresh open of the file read the last values back.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/common/SqliteSettingsStore.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: skyfold_flush_cost FOLDER [--flushes N]\n");
    return 2;
  }
  long flushes = 2000;
  if (argc == 4) {
    char* end = nullptr;
    flushes = std::strtol(argv[3], &end, 10);
    if (std::string(argv[2]) != "--flushes" || !end || *end || flushes < 1 || flushes > 1'000'000) {
      std::fprintf(stderr, "usage: skyfold_flush_cost FOLDER [--flushes N]\n");
      return 2;
    }
  }
  engine::Log::SetEcho(true);
  const std::string path = std::string(argv[1]) + "/settings.db";
  std::vector<double> micros(static_cast<size_t>(flushes), 0.0);
  {
    auto store = platform::SqliteSettingsStore::Open(path);
    if (!store->Persistent()) {
      std::fprintf(stderr, "skyfold_flush_cost: no settings store could be made at %s\n", path.c_str());
      return 1;
    }
    // A returning player's store: every key the game keeps is there already.
    for (int i = 0; i < 22; ++i) store->SetInt("Key" + std::to_string(i), i);
    store->SetString("TextureArray", std::string(120, 'A'));
    store->Save();
    using Clock = std::chrono::steady_clock;
    for (long i = 0; i < flushes; ++i) {
      const auto start = Clock::now();
      store->SetInt("Crystals", int(i));
      store->SetInt("CrystalsFA", int(i));
      store->Save();
      micros[size_t(i)] = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
  }
  bool persisted = false;
  {
    auto again = platform::SqliteSettingsStore::Open(path);
    persisted = again->GetInt("Crystals", -1) == int(flushes - 1);
  }
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  std::printf(
      "{\"flushes\": %ld, \"median_us\": %.1f, \"p99_us\": %.1f, \"max_us\": %.1f, "
      "\"persisted\": %s}\n",
      flushes, sorted[sorted.size() / 2], sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)],
      sorted.back(), persisted ? "true" : "false");
  return 0;
}
