#pragma once
// Plays a recorded session back in a world of its own, with the settings it
// recorded and in-memory services, so nothing of the player's changes: no
// setting, no save file, no leaderboard entry.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/FileStore.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/replay/ReplayFile.h"

namespace game {

struct PlaybackResult {
  bool ok = false;      // every checkpoint and the final score matched
  int32_t score = 0;    // the score of the last frame played
  uint32_t frames = 0;  // frames played
  std::string error;    // why it stopped, when not ok
};

// Save files are read from `files` in `dataFolder` (the looks the player
// bought); what the session writes stays in memory.
// beforeFrame, when given, is called before every frame is ticked (first
// with the scene just built, at frame 0): how a test changes the world
// under a playback, as a later build would.
PlaybackResult PlayBack(ReplayFile file, const Config& config, engine::FileStore* files,
                        const std::string& dataFolder, engine::Clock* clock,
                        const std::function<void(engine::World&)>& beforeFrame = nullptr);

// Reads and checks a replay file through files; nullopt with error set.
std::optional<ReplayFile> ReadReplay(engine::FileStore& files, const std::string& path,
                                     std::string& error);

}  // namespace game
