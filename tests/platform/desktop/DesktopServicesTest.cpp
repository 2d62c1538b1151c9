/*
 * Checks, in a child process on OpenAL's null driver, that one install call connects links, clock,
 * sound and haptics to a world. The test acts through the world's services and then reads the taps
 * in DesktopServices, which record what passed through them. For sound it also asks the device
 * behind the tap, to show that the call was passed on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/desktop/ChildProcess.h"
#include "platform/desktop/DesktopServices.h"

namespace engine {
namespace {

TEST(DesktopServicesTest, InstallPutsEveryServiceBehindItsTap) {
  const std::string failures = RunInChild({{"ALSOFT_DRIVERS", "null"}}, [](ChildReport& r) {
    // Declared outside the world's scope, so the services outlive the world that points at them.
    DesktopServices services;
    {
      World world;
      // Set before the install: -6.0206 dB is a factor of 0.5, which the gain check below expects
      // the device to have picked up.
      world.Mixer().SetFloat("SFXVolume", -6.0206f);
      world.services.audio = nullptr;
      InstallDesktopServices(world, services);
      r.Check(world.services.links == &services.opened, "links, behind their tap");
      // Refused before any opener starts, and not listed.
      r.Check(!world.services.links->Open("file:///etc/passwd") && services.opened.Size() == 0,
              "the links tap keeps no refused address");
      r.Check(world.services.clock == &services.clock, "clock");

      auto& sfx = world.CreateObject("SFXSource").AddComponent<AudioSource>();
      sfx.clip = MakeClip("Blip", 44100, std::vector<float>(4410, 0.2f));
      sfx.Play();
      std::vector<AudioTap::Entry> heard;
      services.sounds.Take(heard);
      r.Check(heard.size() == 1 && heard[0].source == "SFXSource" && heard[0].clip == "Blip",
              "the sound tap hears the play");
      r.Check(services.audio.BusyVoices() == 1, "and the device plays it");
      r.Check(std::abs(services.audio.ClipGain(sfx) - 0.5f) < 1e-3f,
              "at the volume the mixer had before the install");

      world.services.haptics->Vibrate(30);
      std::vector<int> pulses;
      services.pulses.Take(pulses);
      r.Check(pulses == std::vector<int>{30}, "the haptics tap hears the pulse");

      const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
      // Local time is UTC give or take a day at most.
      r.Check(std::llabs(world.services.clock->NowLocalMs() - now) < 27LL * 3600 * 1000,
              "the clock is the machine's");
    }
  });
  EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace engine
