/*
 * Reads a replay through a file store and runs it to its end in a temporary world. PlayBack fills
 * a settings store from the file, hands the replay to ReplayRecorder, builds the scene and ticks
 * it at the recorded step. The recorder in the scene is then asked for the score and for any
 * failure, which become the result.
 */
#include "game/replay/ReplayPlayback.h"

#include <memory>

#include "engine/Audio.h"
#include "engine/MemoryGameServices.h"
#include "engine/RecordingDevices.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/AdsConfig.h"
#include "game/replay/OverlayFileStore.h"
#include "game/replay/ReplayRecorder.h"
#include "game/scene/Scene.h"
#include "game/services/LocalAdNetwork.h"

namespace game {
namespace {

// A quit asked for during the session is swallowed, so a playback cannot close the program that
// runs it.
class NoQuit final : public engine::AppControl {
 public:
  void Quit() override {}
};

}  // namespace

std::optional<ReplayFile> ReadReplay(engine::FileStore& files, const std::string& path,
                                     std::string& error) {
  // One byte over the limit tells a huge file from one at the limit.
  std::optional<std::vector<uint8_t>> bytes = files.Read(path, ReplayFile::kMaxBytes + 1);
  if (!bytes) {
    error = "cannot read the replay " + path + " (missing, too large or not a file)";
    return std::nullopt;
  }
  std::string why;
  // The caller's error is written only on failure, with the path put before Decode's reason.
  std::optional<ReplayFile> f = ReplayFile::Decode(*bytes, why);
  if (!f) error = "the replay " + path + " is unusable: " + why;
  return f;
}

// Blocks until the playback is over. With files null, the session reads back only what it wrote
// itself.
PlaybackResult PlayBack(ReplayFile file, const Config& config, engine::FileStore* files,
                        const std::string& dataFolder, engine::Clock* clock,
                        const std::function<void(engine::World&)>& beforeFrame) {
  // Everything the session touches, declared before the world that uses it.
  engine::MemorySettingsStore settings;
  for (const auto& [key, value] : file.settings) {
    if (const auto* i = std::get_if<int32_t>(&value)) settings.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) settings.SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) settings.SetString(key, *s);
  }
  engine::MemoryGameServices services(clock);
  LocalAdNetwork ads(AdNetworkSettings(config));
  engine::RecordingAudioDevice audio;
  engine::RecordingHaptics haptics;
  engine::RecordingLinks links;
  OverlayFileStore overlay(files);
  NoQuit app;

  // Copied now because file is moved away before the loop needs them.
  const float step = file.step;
  const uint32_t endFrame = file.endFrame;
  // Declared last, so it is destroyed first, while the services it points to still exist.
  engine::World world;
  world.services.settings = &settings;
  world.services.clock = clock;
  world.services.links = &links;
  world.services.haptics = &haptics;
  world.services.app = &app;
  world.services.audio = &audio;
  world.services.gameServices = &services;
  world.services.ads = &ads;
  world.services.files = &overlay;
  world.services.dataFolder = dataFolder;
  ads.Attach(world);
  // Must come before BuildScene, since the recorder is looked up and expected to be playing as
  // soon as the scene stands.
  ReplayRecorder::PlayNext(std::move(file));
  BuildScene(world, config);

  PlaybackResult result;
  ReplayRecorder* player = ReplayRecorder::instance;
  if (!player || !player->Playing) {
    result.error = "the scene has no replay player";
    return result;
  }
  // The frame limit ends the loop even if the player never reports that it is done.
  while (!player->PlaybackDone() && uint32_t(world.time.frameCount) < endFrame) {
    if (beforeFrame) beforeFrame(world);
    world.Tick(step);
    audio.Take();  // nobody listens; a long replay must not keep them
    haptics.pulses.clear();
    links.opened.clear();
  }
  result.frames = uint32_t(world.time.frameCount);
  result.score = player->PlaybackScore();
  result.error = player->PlaybackFailure();
  // A failure the player reported is kept. Running out of frames without being done counts as an
  // error too, so ok needs both a finished playback and no failure.
  if (result.error.empty() && !player->PlaybackDone()) result.error = "the replay ended early";
  result.ok = result.error.empty();
  return result;
}

}  // namespace game
