#pragma once
// The command line of build/skyfold. Every mistake is one sentence for the
// person who typed it; main prints it as "skyfold: <sentence>" and exits 2.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  // EraseSettings: wipe the settings store (keeping the save files) and exit.
  // Window: the game in a window (--window, or no arguments where there is a display).
  // Replay: play a recorded session back headless and print its score.
  enum class Mode { Attract, Headless, Help, EraseSettings, Window, Replay };
  Mode mode = Mode::Attract;          // no arguments at all: watch the game play itself
  std::optional<std::string> data;    // --data DIR
  std::optional<uint64_t> seed;       // --seed N; unset: seeded from the clock
  int fps = 60;                       // --fps N, frames per simulated second
  std::optional<std::string> script;  // --script FILE (headless); unset: stdin
  std::optional<double> seconds;      // --seconds N (attract); unset: forever
  std::optional<std::string> journal;  // --journal FILE (headless): the flush journal
  bool fast = false;                  // --fast (attract): no pacing at real time
  std::optional<std::string> replay;  // --replay FILE
  std::optional<std::string> scoreServer;  // --score-server URL ("" : the shared boards off)
};

// The arguments after the program name. nullopt with error set on a mistake.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The --help text.
std::string UsageText();

}  // namespace app
