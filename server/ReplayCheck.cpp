#include "server/ReplayCheck.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "engine/FileStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "game/replay/DailyTower.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayback.h"
#include "platform/common/SystemClock.h"

namespace server {
namespace {

Verdict Refuse(std::string code, std::string message) {
  Verdict v;
  v.code = std::move(code);
  v.message = std::move(message);
  return v;
}

// No save files on the server: a replay reads none of the player's.
class NoFiles final : public engine::FileStore {
 public:
  bool WriteAtomic(const std::string&, std::span<const uint8_t>) override { return true; }
  std::optional<std::vector<uint8_t>> Read(const std::string&, size_t) override { return std::nullopt; }
};

// Why a daily replay is not the day's tower, or "" when it is.
std::string NotTheDailyTower(const game::ReplayFile& file, int32_t day) {
  if (file.dailyDay != day)
    return file.dailyDay < 0 ? "this replay is not a daily tower session"
                             : "this replay is the tower of " + game::DailyDate(file.dailyDay) +
                                   ", not of " + game::DailyDate(day);
  // The game seeds the day's tower itself; a file with other draws flies another tower.
  engine::Random::Seed(game::DailySeed(day));
  const engine::Random::State seeded = engine::Random::GetState();
  if (!std::equal(std::begin(seeded.s), std::end(seeded.s), std::begin(file.random.s))) return "this replay does not fly the day's tower";
  // The game puts a first flight's rules back for every daily session, so a
  // file it wrote already holds them: putting them back again changes nothing.
  engine::MemorySettingsStore store;
  std::map<std::string, engine::SettingValue> recorded;
  for (const auto& [key, value] : file.settings) {
    recorded[key] = value;
    if (const auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
  }
  if (game::DailySettings(store) != recorded) return "this replay was not flown with the daily tower's rules";
  return "";
}

}  // namespace

Verdict CheckReplay(std::span<const uint8_t> bytes, int32_t claimedScore, int32_t boardDay,
                    const CheckLimits& limits, const game::Config& config) {
  std::string why;
  std::optional<game::ReplayFile> file = game::ReplayFile::Decode(bytes, why);
  if (!file) return Refuse("bad_replay", "the replay is unusable: " + why);
  if (file->rules != game::ReplayFile::kRules)
    return Refuse("rules_mismatch", "this replay was recorded by a build with other rules (" +
                                        std::to_string(file->rules) + ", this server plays " +
                                        std::to_string(game::ReplayFile::kRules) + ")");
  if (file->finalScore != claimedScore)
    return Refuse("score_mismatch", "the claimed score " + std::to_string(claimedScore) +
                                        " is not the replay's " + std::to_string(file->finalScore));
  if (file->endFrame > limits.maxFrames)
    return Refuse("frame_cap", "the replay is " + std::to_string(file->endFrame) +
                                   " frames long; at most " + std::to_string(limits.maxFrames) +
                                   " are verified");
  if (boardDay >= 0) {
    if (std::string daily = NotTheDailyTower(*file, boardDay); !daily.empty())
      return Refuse("daily_mismatch", daily);
  } else if (file->dailyDay >= 0) {
    return Refuse("daily_mismatch", "a daily tower run belongs on the board of its day");
  }

  const int32_t finalScore = file->finalScore;
  const uint32_t endFrame = file->endFrame;
  NoFiles files;
  platform::SystemClock clock;
  const game::PlaybackResult result = game::PlayBack(std::move(*file), config, &files, "", &clock);
  engine::Log::Clear();  // a verifier lives long; the playback's lines are of no use
  if (!result.ok) {
    // Reaching the end with another score is the claim that is false; parting
    // earlier means the inputs or the checkpoints were not the game's.
    if (result.frames >= endFrame && result.score != finalScore)
      return Refuse("score_mismatch", result.error);
    return Refuse("checkpoint_mismatch", result.error);
  }
  Verdict v;
  v.ok = true;
  v.score = result.score;
  v.frames = result.frames;
  return v;
}

}  // namespace server
