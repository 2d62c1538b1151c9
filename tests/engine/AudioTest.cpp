/*
 * Checks the sound side of the engine without playing anything: volumes in the mixer, and sources
 * that start, pause and stop clips. A recording device stands behind the world's services and
 * keeps what it is told, so tests compare its records with what the sources say of themselves.
 * Mixer changes wait until a sound starts or resumes, or until the frame ends, and are then
 * reported together. Whether a source is playing follows from the clip's length and the time
 * ticked, not from an answer by the device.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Audio.h"
#include "engine/Reflect.h"
#include "engine/World.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

AudioClipRef Clip(const char* name, float seconds) {
  // The samples are all zero; what counts is their number, as 22050 of them at 44100 a second make
  // 0.5 s.
  return MakeClip(name, 44100, std::vector<float>(size_t(44100 * seconds), 0.0f));
}

TEST(DecibelsToGainTest, Table) {
  struct Case {
    float db;
    float gain;
  };
  // Gain is 10^(dB/20), so -20 gives 0.1 and -6.0206 gives 0.5. From -80 down it is cut to exactly
  // 0: -79.9 still gives about 0.0001, and NaN counts as silence.
  const Case cases[] = {
      {0, 1},   {-6.0206f, 0.5f}, {-20, 0.1f}, {20, 10},       {-40, 0.01f}, {-79.9f, 1.0116e-4f},
      {-80, 0}, {-100, 0},        {NAN, 0},    {-INFINITY, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(DecibelsToGain(c.db), c.gain, c.gain * 1e-3f + 1e-9f) << c.db << " dB";
}

TEST(AudioMixerTest, ExposesTheThreeVolumesAtZeroDecibels) {
  AudioMixer m;
  for (const char* name : {"MasterVolume", "MusicVolume", "SFXVolume"}) {
    // Starts at a value no volume has, so a GetFloat that returned true without writing would be
    // caught.
    float db = 99;
    EXPECT_TRUE(m.GetFloat(name, db)) << name;
    EXPECT_FLOAT_EQ(db, 0) << name;
  }
  EXPECT_FALSE(m.Dirty());
}

TEST(AudioMixerTest, UnknownOrBadValueIsRefusedAndChangesNothing) {
  AudioMixer m;
  // A copy and not a reference, so the later comparison is with the values from before the refused
  // calls.
  const auto before = m.Parameters();
  EXPECT_FALSE(m.SetFloat("Volume", -80));
  EXPECT_FALSE(m.SetFloat("mastervolume", -80)) << "names are exact";
  EXPECT_FALSE(m.SetFloat("MasterVolume", NAN));
  float db = 1;
  EXPECT_FALSE(m.GetFloat("Volume", db));
  EXPECT_EQ(m.Parameters(), before);
  EXPECT_FALSE(m.Dirty());
}

TEST(AudioMixerTest, GroupsShareTheMasterVolume) {
  struct Case {
    float master, music, sfx;
    float masterGain, musicGain, sfxGain;
  };
  const Case cases[] = {
      {0, 0, 0, 1, 1, 1},
      {-80, 0, 0, 0, 0, 0},  // master off silences both groups
      {0, -80, 0, 1, 0, 1},  // music off leaves the effects
      {-6.0206f, 0, -6.0206f, 0.5f, 0.5f, 0.25f},
  };
  for (const Case& c : cases) {
    AudioMixer m;
    ASSERT_TRUE(m.SetFloat("MasterVolume", c.master));
    ASSERT_TRUE(m.SetFloat("MusicVolume", c.music));
    ASSERT_TRUE(m.SetFloat("SFXVolume", c.sfx));
    EXPECT_NEAR(m.GroupGain("Master"), c.masterGain, 1e-4f);
    EXPECT_NEAR(m.GroupGain("Music"), c.musicGain, 1e-4f);
    EXPECT_NEAR(m.GroupGain("SFX"), c.sfxGain, 1e-4f);
  }
  AudioMixer m;
  m.SetFloat("MasterVolume", -6.0206f);
  EXPECT_NEAR(m.GroupGain("Ambience"), 0.5f, 1e-4f)
      << "a group without a volume plays through master";
}

TEST(AudioMixerTest, FlushTellsTheDeviceOncePerChange) {
  RecordingAudioDevice device;
  World world;
  world.Tick(kFrame);
  ASSERT_TRUE(world.Mixer().SetFloat("MusicVolume", -80));
  world.Tick(kFrame);  // no device yet: the change waits
  // A flush without a device must leave the change marked, or a device attached later would not
  // hear of it.
  EXPECT_TRUE(world.Mixer().Dirty());
  world.services.audio = &device;
  world.Tick(kFrame);
  EXPECT_EQ(device.mixerChanges, 1);
  world.Tick(kFrame);
  EXPECT_EQ(device.mixerChanges, 1);
  world.Mixer().SetFloat("MusicVolume", -80);  // same value: no change
  world.Tick(kFrame);
  EXPECT_EQ(device.mixerChanges, 1);
  world.Mixer().SetFloat("MusicVolume", 0);
  world.Mixer().SetFloat("SFXVolume", -80);
  world.Tick(kFrame);
  EXPECT_EQ(device.mixerChanges, 2) << "several changes in a frame: one call";
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // The device is attached before any source exists, so the sources' calls are recorded from the
  // first one on.
  AudioSourceTest() { world.services.audio = &device; }
  void TickFor(float seconds) {
    // The quotient of two floats can land just under a whole number, so it is rounded: 0.45 s must
    // be 27 frames, not 26.
    for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) world.Tick(kFrame);
  }
  AudioSource& Source(const char* name) {
    return world.CreateObject(name).AddComponent<AudioSource>();
  }

  // Declared before the world and therefore destroyed after it, so services.audio still points at
  // a living device while the world is torn down.
  RecordingAudioDevice device;
  World world;
  AudioClipRef boom = Clip("Boom", 0.5f);
  AudioClipRef ding = Clip("Ding", 0.2f);
};

TEST_F(AudioSourceTest, DeviceRecordsBySourceObjectAndClip) {
  AudioSource& music = Source("MusicSource");
  AudioSource& sfx = Source("SFXSource");
  music.clip = boom;
  music.Play();
  sfx.PlayOneShot(ding);
  const auto played = device.Take();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].source, "MusicSource");
  EXPECT_EQ(played[0].clip, "Boom");
  EXPECT_FALSE(played[0].oneShot);
  EXPECT_EQ(played[1].source, "SFXSource");
  EXPECT_EQ(played[1].clip, "Ding");
  EXPECT_TRUE(played[1].oneShot);
  EXPECT_TRUE(device.Take().empty()) << "Take clears";
}

// The mixer reports once a frame, at its end; a sound starting earlier would
// sound at the volumes the device last heard of.
TEST_F(AudioSourceTest, ASoundStartsAtTheMixersVolumesEvenBeforeTheFrameReportsThem) {
  AudioSource& music = Source("MusicSource");
  music.group = "Music";
  music.clip = boom;
  AudioSource& sfx = Source("SFXSource");
  world.Mixer().SetFloat("MasterVolume", -80);
  // The pending master volume has to reach the device before the sound does, which makes this the
  // first report.
  music.Play();
  EXPECT_EQ(device.mixerChanges, 1);
  world.Mixer().SetFloat("MasterVolume", 0);
  world.Mixer().SetFloat("SFXVolume", -6.0206f);
  // Second report, with both volume changes in one call. This source sets no group, yet its gain
  // of 0.5 follows SFXVolume, so that is the default group.
  sfx.PlayOneShot(ding);
  music.Pause();
  world.Mixer().SetFloat("MasterVolume", -80);
  // Third report: resuming makes sound again just as starting does, so it too must bring the
  // device up to date first.
  music.UnPause();
  EXPECT_EQ(device.mixerChanges, 3);
  EXPECT_EQ(device.heard.GroupGain("Music"), 0) << "the resumed music is silent";
  const auto played = device.Take();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].gain, 0) << "the music starts silent";
  EXPECT_NEAR(played[1].gain, 0.5f, 1e-4f);
  world.Tick(kFrame);
  EXPECT_EQ(device.mixerChanges, 3) << "nothing left to report at the frame's end";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheSourceAlone) {
  AudioSource& sfx = Source("SFXSource");
  sfx.volume = 0.5f;
  // The scale applies to this one-shot alone: 0.5 * 0.5 = 0.25 here, and the next one is back at
  // the source's 0.5.
  sfx.PlayOneShot(ding, 0.5f);
  sfx.PlayOneShot(boom);
  sfx.PlayOneShot(ding);
  const auto played = device.Take();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_FLOAT_EQ(played[0].volume, 0.25f) << "volume times the scale";
  EXPECT_FLOAT_EQ(played[1].volume, 0.5f);
  EXPECT_FALSE(sfx.clip);
  EXPECT_FALSE(sfx.IsPlaying()) << "one-shots are not the source's clip";
  EXPECT_EQ(device.stops, 0);
}

TEST_F(AudioSourceTest, PlayNeedsAClip) {
  AudioSource& s = Source("Empty");
  s.Play();
  s.PlayOneShot(nullptr);
  EXPECT_TRUE(device.played.empty());
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, IsPlayingEndsAfterTheClipLengthInRealTime) {
  AudioSource& s = Source("Source");
  s.clip = boom;             // 0.5 s
  world.time.timeScale = 0;  // a paused game does not hold real time
  s.Play();
  // 27 frames are 0.45 s, still inside the clip; the 6 after them make 0.55 s, past its end.
  TickFor(0.45f);
  EXPECT_TRUE(s.IsPlaying());
  TickFor(0.1f);
  EXPECT_FALSE(s.IsPlaying());

  s.loop = true;
  s.Play();
  // Two seconds are four lengths of the clip.
  TickFor(2);
  EXPECT_TRUE(s.IsPlaying()) << "a loop plays on";
}

// A clip whose samples are still to come plays as long as one that has
// them, and the device hears the same: what the game does never waits on
// the sound's synthesis. Filled half-way, nothing changes either.
TEST_F(AudioSourceTest, APendingClipPlaysForItsLengthAsAReadyOneDoes) {
  // The length is known from the frame count before there are samples: 22050 / 44100 = 0.5 s.
  const std::shared_ptr<AudioClip> pending = MakePendingClip("Boom", 44100, 22050);
  EXPECT_FALSE(pending->Ready());
  EXPECT_FLOAT_EQ(pending->Length(), boom->Length());
  AudioSource& early = Source("Early");
  AudioSource& ready = Source("Ready");
  early.clip = pending;
  ready.clip = boom;
  early.Play();
  ready.Play();
  // The clip ends around frame 30, so 40 frames compare the two sources during play, at the end
  // and after it. The samples arrive at frame 15, halfway.
  for (int i = 0; i < 40; ++i) {
    if (i == 15) pending->Fill(std::vector<float>(22050, 0.1f));
    world.Tick(1.0f / 60);
    ASSERT_EQ(early.IsPlaying(), ready.IsPlaying()) << "frame " << i;
  }
  EXPECT_TRUE(pending->Ready());
  EXPECT_EQ(pending->Frames(), 22050u);
  const auto played = device.Take();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].clip, played[1].clip);
}

TEST_F(AudioSourceTest, PausedTimeDoesNotCount) {
  AudioSource& s = Source("Source");
  s.clip = boom;
  s.Play();
  TickFor(0.25f);
  s.Pause();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(s.Paused());
  // Twice the clip's length. Were paused time counted, the source would be finished on resuming.
  TickFor(1);
  s.UnPause();
  EXPECT_TRUE(s.IsPlaying());
  // 0.25 + 0.2 = 0.45 s have been played, and the next 0.1 s passes the end at 0.5 s.
  TickFor(0.2f);
  EXPECT_TRUE(s.IsPlaying());
  TickFor(0.1f);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(device.pauses, 1);
  EXPECT_EQ(device.resumes, 1);
}

TEST_F(AudioSourceTest, StopEndsPlayAndIsForwarded) {
  AudioSource& s = Source("Source");
  s.clip = boom;
  s.Play();
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(device.stops, 1);
  s.Play();
  // A stopped source keeps its clip, so Play needs no new setup.
  EXPECT_TRUE(s.IsPlaying()) << "Play restarts";
}

TEST_F(AudioSourceTest, SourcesThatAreNotLiveDoNothing) {
  AudioSource& s = Source("Hidden");
  s.clip = boom;
  s.Object().SetActive(false);
  s.Play();
  s.PlayOneShot(ding);
  // Not even Stop reaches the device from an inactive object, so the count of stops stays at 0.
  s.Stop();
  EXPECT_TRUE(device.played.empty());
  EXPECT_EQ(device.stops, 0);
  EXPECT_FALSE(s.IsPlaying());

  s.Object().SetActive(true);
  // The object is active again but the component is disabled, and that alone is enough to hold
  // back Play.
  s.SetEnabled(false);
  s.Play();
  EXPECT_TRUE(device.played.empty());
}

TEST_F(AudioSourceTest, PlayOnEnableAndStopOnDisable) {
  GameObject& o = world.CreateObject("Music");
  // Inactive while the source is set up, so the clip and playOnEnable are in place before the
  // first activation acts on them.
  o.SetActive(false);
  AudioSource& s = o.AddComponent<AudioSource>();
  s.clip = boom;
  s.loop = true;
  s.playOnEnable = true;
  EXPECT_TRUE(device.played.empty());
  o.SetActive(true);
  ASSERT_EQ(device.Take().size(), 1u);
  EXPECT_TRUE(s.IsPlaying());
  o.SetActive(false);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(device.stops, 1);

  // Nothing sounding: deactivating sends no stop.
  s.playOnEnable = false;
  o.SetActive(true);
  o.SetActive(false);
  EXPECT_EQ(device.stops, 1);
}

TEST_F(AudioSourceTest, DeactivationSilencesOneShotsStillSounding) {
  AudioSource& s = Source("SFXSource");
  s.PlayOneShot(boom);
  // 0.2 s into a 0.5 s one-shot. IsPlaying doesn't count one-shots, so the source must track by
  // other means that something still sounds and send the stop.
  TickFor(0.2f);
  s.Object().SetActive(false);
  EXPECT_EQ(device.stops, 1);

  s.Object().SetActive(true);
  s.PlayOneShot(ding);
  // 0.3 s outlasts the 0.2 s clip, so this deactivation has nothing to silence and the count stays
  // at 1.
  TickFor(0.3f);  // the one-shot is over
  s.Object().SetActive(false);
  EXPECT_EQ(device.stops, 1);
}

TEST_F(AudioSourceTest, RegistryFollowsTheComponent) {
  AudioSource& s = Source("Source");
  ASSERT_EQ(world.audioSources.size(), 1u);
  EXPECT_EQ(world.audioSources[0], &s);
  // The source leaves the world's list as soon as its object is destroyed, with no tick needed.
  world.Destroy(s.Object());
  EXPECT_TRUE(world.audioSources.empty());
}

TEST_F(AudioSourceTest, ReflectsPlayingState) {
  AudioSource& s = Source("Source");
  s.clip = boom;
  FieldTable t;
  s.Reflect(t);
  ASSERT_NE(t.FindOp("Play"), nullptr);
  // The op is called through the table, and the playing field is read afterwards from the same
  // table, so it has to give the present state and not the one at the time of Reflect.
  EXPECT_EQ(t.FindOp("Play")->call({}), "");
  EXPECT_EQ(t.FindField("playing")->get(), true);
  EXPECT_EQ(t.FindField("clip")->get(), "Boom");
}

}  // namespace
}  // namespace engine
