#pragma once
// A recorded session: where the random generator and the settings stood when
// the scene was built, the simulated step, and every input the game received
// (resolved: clicks by the button's path, touch edges, back presses) with its frame.
// Checkpoints of the run's state let a playback tell that it has parted from
// the recording, so a build whose rules changed says so instead of showing
// another run. The file is small binary; reading it never trusts a count.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/SettingsStore.h"

namespace game {

struct ReplayEvent {
  // AppPause and AppResume are the app's, given between frames: before `frame`.
  enum class Kind : uint8_t { Click = 0, TouchDown = 1, TouchUp = 2, Back = 3, AppPause = 4, AppResume = 5 };
  uint32_t frame = 0;     // the frame whose input step received it
  Kind kind = Kind::Click;
  // For a click, the button: the index of its path in ReplayFile::names (an
  // id moves when any object is added before it; a path does not). In a
  // file of format 1 it was the button's object id, valid only in the build
  // that wrote it.
  uint32_t target = 0;
  bool operator==(const ReplayEvent&) const = default;
};

struct ReplayCheckpoint {
  uint32_t frame = 0;
  int32_t score = 0;
  uint32_t hash = 0;  // ReplayStateHash after that frame
  bool operator==(const ReplayCheckpoint&) const = default;
};

struct ReplayFile {
  // The layout of the bytes; a file of another format is refused. Format 2
  // added the list of clicked buttons' paths; files of format 1 (rules 2 and
  // before, clicks by object id) are still read, to be refused by rules.
  static constexpr uint16_t kFormat = 2;
  static constexpr uint16_t kOldestFormat = 1;
  // Raised whenever a change to the game's rules makes old sessions play
  // differently; an old file is then reported, not shown wrongly.
  static constexpr uint16_t kRules = 3;
  // They bound what a hostile file costs; the recorder keeps to the same ones
  // (a session it could not write whole is not kept), so what it writes, this
  // build reads.
  static constexpr size_t kMaxBytes = 8u << 20;
  static constexpr size_t kMaxSettings = 512;
  static constexpr size_t kMaxKey = 256;
  static constexpr size_t kMaxText = 64u << 10;
  // Distinct buttons clicked in one session, and the longest path of one.
  static constexpr size_t kMaxNames = 1024;
  static constexpr size_t kMaxPath = 1024;
  // A checkpoint every kCheckpointEvery frames and at the end: a file with
  // longer gaps was never recorded, so a few bytes cannot claim hours of play.
  static constexpr uint32_t kCheckpointEvery = 30;
  // The recorder's lists are reserved at these sizes and never grow; a
  // session that would fill them stops recording.
  static constexpr size_t kMaxEvents = 16384;
  static constexpr size_t kMaxCheckpoints = 32768;
  static constexpr uint32_t kMaxEndFrame = uint32_t(kMaxCheckpoints + 1) * kCheckpointEvery;
  // Far beyond what any run scores in a frame; bounds a score to its length,
  // so a hand-made file cannot claim a best no run could ever beat.
  static constexpr int32_t kMaxScorePerFrame = 1000;

  uint16_t format = kFormat;  // as read; what is written back
  uint16_t rules = kRules;
  float step = 1.0f / 60.0f;  // seconds simulated per frame, the same every frame
  int32_t dailyDay = -1;      // the UTC day number of a daily tower session, else -1
  // The main camera's aspect: what it sees decides when chunks are refilled,
  // so a playback looks through the same shape of screen.
  float aspect = 0.5625f;
  engine::Random::State random{};
  std::vector<std::pair<std::string, engine::SettingValue>> settings;
  // The paths of the buttons clicked (engine/ObjectPath.h), each once, in
  // the order first clicked; a click event holds its index here.
  std::vector<std::string> names;
  std::vector<ReplayEvent> events;
  std::vector<ReplayCheckpoint> checkpoints;
  uint32_t endFrame = 0;
  int32_t finalScore = 0;

  std::vector<uint8_t> Encode() const;
  // Why a file holding this could not be read back (a sentence), or "" when
  // it can: the checks Decode makes of what it has read.
  std::string Unreadable() const;
  // nullopt with a sentence in error for anything that is not a whole,
  // well-formed file of this format.
  static std::optional<ReplayFile> Decode(std::span<const uint8_t> bytes, std::string& error);
};

}  // namespace game
