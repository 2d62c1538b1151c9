/*
 * Checks an audio tap that sits between a world's sources and an optional device, listing what was
 * played and handing the calls on. Each test calls Install with one of the fixture's taps, drives
 * the music and SFX sources, then looks at the entries, mostly by draining them with Take, which
 * returns how many were lost since the previous take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AudioTap.h"
#include "engine/World.h"

namespace engine {
namespace {

class AudioTapTest : public ::testing::Test {
 protected:
  RecordingAudioDevice device;
  // Before the world, which tells the device about its sources as it goes.
  AudioTap tap{&device};
  // Room for three entries, few enough to overflow, and no device behind it.
  AudioTap small{nullptr, 3};
  AudioTap alone;
  World world;
  AudioSource* music = nullptr;
  AudioSource* sfx = nullptr;
  AudioClipRef loop = MakeClip("Loop", 100, std::vector<float>(100, 0.1f));
  AudioClipRef beep = MakeClip("Beep", 100, std::vector<float>(10, 0.1f));

  // Run once, before a test touches music or sfx, which are null until then. The parameter hides
  // the member of the same name.
  void Install(AudioTap& tap) {
    world.services.audio = &tap;
    music = &world.CreateObject("MusicSource").AddComponent<AudioSource>();
    music->clip = loop;
    music->loop = true;
    sfx = &world.CreateObject("SFXSource").AddComponent<AudioSource>();
  }
  static std::vector<std::string> Clips(const std::vector<AudioTap::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.source + "/" + e.clip + (e.oneShot ? "!" : ""));
    return out;
  }
};

TEST_F(AudioTapTest, RecordsPlaysAndPassesEverythingOn) {
  Install(tap);
  music->Play();
  sfx->PlayOneShot(beep);
  music->Pause();
  music->UnPause();
  music->Stop();
  world.Mixer().SetFloat("MasterVolume", -80);
  world.Tick(1.0f / 60);

  // Only the two plays become entries; the pause, resume, stop and mixer change show up in the
  // device's counts alone.
  std::vector<AudioTap::Entry> entries;
  EXPECT_EQ(tap.Take(entries), 0u);
  EXPECT_EQ(Clips(entries), (std::vector<std::string>{"MusicSource/Loop", "SFXSource/Beep!"}));
  ASSERT_EQ(device.played.size(), 2u);
  EXPECT_EQ(device.played[1].clip, "Beep");
  EXPECT_EQ(device.pauses, 1);
  EXPECT_EQ(device.resumes, 1);
  EXPECT_EQ(device.stops, 1);
  EXPECT_EQ(device.mixerChanges, 1);

  // Taking empties it: the next take lists only what came after.
  sfx->PlayOneShot(beep);
  entries.clear();
  tap.Take(entries);
  EXPECT_EQ(Clips(entries), std::vector<std::string>{"SFXSource/Beep!"});
  entries.clear();
  tap.Take(entries);
  EXPECT_TRUE(entries.empty());
}

TEST_F(AudioTapTest, KeepsTheNewestWhenFullAndCountsTheDropped) {
  Install(small);
  // Plays 0 to 4 go loop, beep, loop, beep, loop; with room for three, 0 and 1 are pushed out, so
  // Take reports 2.
  for (int i = 0; i < 5; ++i) sfx->PlayOneShot(i % 2 ? beep : loop);
  EXPECT_EQ(small.Size(), 3u);
  std::vector<AudioTap::Entry> entries;
  EXPECT_EQ(small.Take(entries), 2u);
  EXPECT_EQ(Clips(entries),
            (std::vector<std::string>{"SFXSource/Loop!", "SFXSource/Beep!", "SFXSource/Loop!"}));
  entries.clear();
  EXPECT_EQ(small.Take(entries), 0u);
}

TEST_F(AudioTapTest, WithNothingBehindItSourcesStillPlay) {
  Install(alone);
  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(alone.Size(), 1u);
}

}  // namespace
}  // namespace engine
