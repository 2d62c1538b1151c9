/*
 * Builds a runner on the desktop services and checks that links, clock, sound and haptics go
 * through the runner's own layer. The work runs in a forked child with OpenAL's null driver. Each
 * action goes in through the world's services, and the result is read back from the runner's taps
 * and, for sound, from the device as well.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/Runner.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "platform/desktop/ChildProcess.h"
#include "platform/desktop/DesktopServices.h"
#include "support/TestFolder.h"

namespace platform {
namespace {

// The window lends the desktop's devices to the runner, which puts each
// behind its tap.
TEST(DesktopServicesTest, TheRunnerPutsEveryDesktopServiceBehindItsTap) {
  // Loaded before the fork, because a gtest failure inside the child would stay in the child's
  // memory; only the report's text comes back.
  std::string error;
  const std::optional<game::Config> config = game::LoadConfig(game::DefaultConfigPath(), error);
  ASSERT_TRUE(config) << error;
  const std::filesystem::path folder = skyfold_test::TestFolder("skyfold-desktop-");
  std::filesystem::create_directories(folder);
  const std::string failures = RunInChild({{"ALSOFT_DRIVERS", "null"}}, [&](ChildReport& r) {
    // Declared outside the inner block so that the services and the store outlive the runner,
    // which is handed their addresses.
    DesktopServices services;
    engine::MemorySettingsStore store;
    {
      app::Runner runner({.settings = &store,
                          .clock = &services.clock,
                          .audio = &services.audio,
                          .haptics = &services.haptics,
                          .links = &services.links,
                          .dataFolder = folder.string()},
                         *config, 60);
      engine::World& world = runner.GetWorld();
      // -6.0206 dB is 10^(-6.0206/20), or 0.5, the gain checked below. No tick runs in between, so
      // the level must already count when Play is called.
      world.Mixer().SetFloat("SFXVolume", -6.0206f);
      r.Check(world.services.links == &runner.Opened(), "links, behind their tap");
      // Refused before any opener starts, and not listed.
      r.Check(!world.services.links->Open("file:///etc/passwd") && runner.Opened().Size() == 0,
              "the links tap keeps no refused address");
      r.Check(world.services.clock == &runner.Shift(), "clock, the one the console shifts");

      auto& sfx = world.CreateObject("SFXSource").AddComponent<engine::AudioSource>();
      sfx.clip = engine::MakeClip("Blip", 44100, std::vector<float>(4410, 0.2f));
      sfx.Play();
      std::vector<engine::AudioTap::Entry> heard;
      runner.Sounds().Take(heard);
      r.Check(heard.size() == 1 && heard[0].source == "SFXSource" && heard[0].clip == "Blip",
              "the sound tap hears the play");
      // A tap that noted the play but did not pass it on would fail here.
      r.Check(services.audio.BusyVoices() == 1, "and the device plays it");
      r.Check(std::abs(services.audio.ClipGain(sfx) - 0.5f) < 1e-3f,
              "at the mixer's volume");

      world.services.haptics->Vibrate(30);
      std::vector<int> pulses;
      runner.Pulses().Take(pulses);
      r.Check(pulses == std::vector<int>{30}, "the haptics tap hears the pulse");

      // The bound of 27 hours holds in any time zone, so TZ can stay as it is, yet a clock
      // counting in seconds would be far outside it.
      const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
      // Local time is UTC give or take a day at most.
      r.Check(std::llabs(world.services.clock->NowLocalMs() - now) < 27LL * 3600 * 1000,
              "the clock is the machine's");
    }
  });
  // RunInChild has waited for the child by now, so nothing still uses the folder.
  std::filesystem::remove_all(folder);
  EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace platform
