#pragma once
// The monkey: the whole game, as the headless runner builds it, played by a
// seeded stream of things a player could do (fingers down and up anywhere,
// taps on whatever button is live, the back key, the app sent away and
// brought back, quitting and relaunching), with every invariant the game
// relies on checked after every frame. A failure names the seed and the frame;
// the same seed replays the same run exactly.
//
// What a player may do and what must always hold are two tables
// (MonkeyEvents.cpp, MonkeyInvariants.cpp): a new kind of input or a new rule
// is one line in one of them.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/SettingsStore.h"

namespace monkey {

struct Context;

// A rule checked after every frame: true when it holds; otherwise detail says
// what was seen.
struct Invariant {
  const char* name;
  bool (*check)(Context& context, std::string& detail);
};

// Something a player could do, drawn with probability weight / total weight
// each frame ("nothing" is an entry too).
struct Event {
  int weight;
  const char* name;
  void (*act)(Context& context);
};

std::span<const Invariant> Invariants();
std::span<const Event> Events();

struct Options {
  uint64_t seed = 1;
  int64_t frames = 100000;
  int fps = 60;
  // Folder for the save files; empty: a fresh temporary folder, removed after.
  std::string data;
  // Stored before the first launch, over the starting balance: what a player's
  // store might hold after a bad update or a hand-edited file.
  std::vector<std::pair<std::string, engine::SettingValue>> stored;
  // Keep every line of the game's log in Result::log (for short runs).
  bool keepLog = false;
  // Progress on stderr every this many frames (0: none).
  int64_t progressEvery = 0;
  // Tests only: called before the frame numbered `plantFrame` ticks, to plant
  // a fault the invariants must catch.
  int64_t plantFrame = -1;
  std::function<void(Context&)> plant;
};

struct Result {
  int64_t frames = 0;      // frames ticked
  int64_t relaunches = 0;  // quits followed by a fresh start on the same data
  int64_t events = 0;      // events other than "nothing"
  int64_t runsStarted = 0;
  int64_t shopVisits = 0;  // times MarketPlace rose
  int64_t purchases = 0;   // frames in which the crystals spent rose
  int64_t errorLines = 0;  // error lines on the game's log
  // With keepLog: every line, errors as "error: ...", and kRelaunchLine
  // where a launch ends and the next begins.
  std::vector<std::string> log;
  uint64_t digest = 0;  // hash of the events drawn and the state seen; equal for a replay
  // Set when an invariant failed: its name, the frame (1-based, the frame
  // after which it was checked) and what was seen.
  std::optional<std::string> failed;
  int64_t failedFrame = 0;
  std::string detail;
};

Result Run(const Options& options);
extern const char* const kRelaunchLine;

// "monkey: seed S frame F: invariant NAME failed: DETAIL" and how to replay it.
std::string FailureReport(const Options& options, const Result& result);

}  // namespace monkey
