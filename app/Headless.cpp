#include "app/Headless.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Online.h"
#include "app/Runner.h"
#include "app/Startup.h"
#include "engine/Audio.h"
#include "engine/Console.h"
#include "engine/LinksTap.h"
#include "engine/Log.h"
#include "engine/RecordingDevices.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/art/Sounds.h"
#include "game/config/Config.h"
#include "game/menus/MenuCommands.h"
#include "game/replay/ReplayPlayback.h"
#include "game/scene/EraserScene.h"
#include "game/scene/RunStatus.h"
#include "game/scene/Scene.h"
#include "platform/common/DataFolder.h"
#include "platform/common/JournaledSettingsStore.h"
#include "platform/common/OsFileStore.h"
#include "platform/common/SqliteSettingsStore.h"
#include "platform/common/SystemClock.h"
#if SKYFOLD_HAS_WINDOW
#include "app/OffscreenCommands.h"
#endif

namespace app {
namespace {

constexpr int kExitError = 2;
constexpr int kExitMismatch = 3;  // a replay that parts from its recording

volatile std::sig_atomic_t interrupted = 0;
extern "C" void OnInterrupt(int) {
  interrupted = 1;
}

void PrintLine(const engine::Json& line) {
  std::cout << line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n'
            << std::flush;
}

// Plays the menu's attract mode: one status line per simulated second.
int Attract(engine::Console& console, const Options& options, engine::RecordingAudioDevice& audio,
            engine::RecordingHaptics& haptics, engine::RecordingLinks& links,
            engine::LinksTap& linksTap) {
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  const int fps = console.Fps();
  const int64_t total =
      options.seconds ? int64_t(std::ceil(*options.seconds * fps - 1e-9)) : int64_t(-1);
  using Clock = std::chrono::steady_clock;
  const auto frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  auto due = Clock::now();
  std::vector<std::string> linksSeen;

  for (int64_t n = 1; (total < 0 || n <= total) && !interrupted && !console.QuitRequested(); ++n) {
    console.RunFrames(1);
    if (n % fps == 0) {
      PrintLine(game::RunStatus(console.GetWorld(), n / fps));
      // Nobody reads the recordings here; an endless run must not keep them.
      audio.Take();
      haptics.pulses.clear();
      links.opened.clear();
      linksSeen.clear();
      linksTap.Take(linksSeen);
      engine::Log::Clear();
    }
    if (!options.fast) {
      due += frame;
      const auto now = Clock::now();
      // After a stall (a suspended terminal) carry on from now instead of racing.
      if (now - due > std::chrono::seconds(1)) due = now;
      std::this_thread::sleep_until(due);
    }
  }
  console.Finish();
  return engine::Console::kExitOk;
}

// The player's fresh start: a scene of just the settings eraser wipes the
// store; the save files stay. The wipe is read back from disk before success
// is reported.
int EraseSettings(const std::string& folder) {
  engine::Log::SetEcho(true);
  const std::string path = folder + "/settings.db";
  {
    std::unique_ptr<platform::SqliteSettingsStore> store =
        platform::SqliteSettingsStore::Open(path);
    if (!store->Persistent()) {
      std::fprintf(stderr, "skyfold: the settings store %s cannot be opened; nothing was erased\n",
                   path.c_str());
      return kExitError;
    }
    engine::World world;
    engine::Console console(world, 60);
    world.services.settings = store.get();
    world.services.dataFolder = folder;
    world.services.files = &platform::OsFileStore::Shared();
    game::BuildEraserScene(world);
    console.RunFrames(3);
    console.Finish();
  }
  if (!platform::SqliteSettingsStore::Open(path)->Snapshot().empty()) {
    std::fprintf(stderr, "skyfold: the settings store %s could not be erased\n", path.c_str());
    return kExitError;
  }
  return engine::Console::kExitOk;
}

// Plays a recorded session back and prints its score: a replay is a
// regression test. The player's settings and records are not touched.
int Replay(const Options& options) {
  const std::optional<std::string> folder = platform::ResolveDataFolderOrReport(options.data);
  if (!folder) return platform::kDataFolderExitCode;
  std::string error;
  std::optional<game::Config> config = game::LoadConfig(game::DefaultConfigPath(), error);
  if (!config) {
    std::fprintf(stderr, "skyfold: %s\n", error.c_str());
    return kExitError;
  }
  engine::Log::SetEcho(true);
  std::optional<game::ReplayFile> file =
      game::ReadReplay(platform::OsFileStore::Shared(), *options.replay, error);
  if (!file) {
    std::fprintf(stderr, "skyfold: %s\n", error.c_str());
    return kExitError;
  }
  platform::SystemClock clock;
  const game::PlaybackResult result =
      game::PlayBack(std::move(*file), *config, &platform::OsFileStore::Shared(), *folder, &clock);
  if (!result.ok) {
    std::fprintf(stderr, "skyfold: replay %s: %s\n", options.replay->c_str(), result.error.c_str());
    return kExitMismatch;
  }
  PrintLine({{"replay", {{"score", result.score}, {"frames", result.frames}}}});
  return engine::Console::kExitOk;
}

}  // namespace

int RunHeadless(const Options& options) {
  // The sounds' samples are made on call until the first frame is over.
  game::SoundFactory::Shared().SetMode(game::SoundSynthesis::OnCall);
  if (options.mode == Options::Mode::Replay) return Replay(options);
  if (options.mode == Options::Mode::EraseSettings) {
    const std::optional<std::string> folder = platform::ResolveDataFolderOrReport(options.data);
    if (!folder) return platform::kDataFolderExitCode;
    return EraseSettings(*folder);
  }
  // Declared before the runner, so they outlive its world (the settings
  // store, the devices): components may still play sounds while it is torn down.
  Startup startup;
  if (const int status = Start(options, startup)) return status;
  platform::SystemClock systemClock;
  engine::RecordingHaptics haptics;
  engine::RecordingLinks links;
  engine::RecordingAudioDevice audio;
  Online online;

  std::unique_ptr<platform::JournaledSettingsStore> journal;
  if (options.journal) {
    journal = platform::JournaledSettingsStore::Open(*startup.store, *options.journal);
    if (!journal) {
      std::fprintf(stderr, "skyfold: cannot write the flush journal %s\n", options.journal->c_str());
      return kExitError;
    }
  }

  Runner runner(
      {.settings = journal ? static_cast<engine::SettingsStore*>(journal.get())
                           : startup.store.get(),
       .clock = &systemClock,
       .audio = &audio,
       .haptics = &haptics,
       .links = &links,
       .dataFolder = startup.folder,
       .online = OnlineFactory(options, startup, online),
       // Nobody hears the sounds here; their samples are still made, as in
       // the window, once the first frame is over.
       .afterConsoleFrame =
           [soundsStarted = false]() mutable {
             if (!soundsStarted) game::SoundFactory::Shared().SetMode(game::SoundSynthesis::OnThread);
             soundsStarted = true;
           }},
      startup.config, options.fps);
  engine::Console& console = runner.GetConsole();
#if SKYFOLD_HAS_WINDOW
  AddOffscreenRenderCommands(console);  // screenshot (off screen) and stats
#endif
  runner.Start();

  if (options.mode == Options::Mode::Attract)
    return Attract(console, options, audio, haptics, links, runner.Opened());
  std::istream& in = options.script ? static_cast<std::istream&>(startup.script) : std::cin;
  return console.Run(in, std::cout, std::cerr);
}

}  // namespace app
