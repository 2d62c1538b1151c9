/*
 * Tests the OpenAL device in forked children, each with the driver its case needs, such as null
 * for counting voices, a nonexistent one for running silent and the wave writer for measuring the
 * output. A case sets the device as the world's audio service, plays through audio sources and
 * lets real time pass with Sleep. Pump recycles finished sounds and starts loops whose samples
 * have arrived, while a world tick passes mixer changes on. The device has to outlive the world,
 * so it is declared first. The parent expects an empty report.
 */
#include <AL/al.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/art/Sounds.h"
#include "support/AllocCounter.h"
#include "platform/desktop/ChildProcess.h"
#include "platform/desktop/OpenAlAudioDevice.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Must match the device's log line word for word, since the test without a device compares the
// whole text.
constexpr const char* kSilentLine = "no sound device: the game runs silent";

// A sine at half of full scale. A step of 0.05 radians at 44100 samples a second is about 351 Hz,
// and 0.05 s gives 2205 samples.
engine::AudioClipRef Tone(const char* name, float seconds) {
  std::vector<float> s(size_t(44100 * seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(float(i) * 0.05f);
  return engine::MakeClip(name, 44100, std::move(s));
}

void Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The group names the mixer volume that applies besides the master. The world owns the source, so
// the reference holds until its object or the world is destroyed.
engine::AudioSource& MakeSource(engine::World& world, const char* name, const char* group = "SFX") {
  auto& s = world.CreateObject(name).AddComponent<engine::AudioSource>();
  s.group = group;
  return s;
}

// Gains that come from decibels pass through a power of ten, so a thousandth of slack absorbs the
// float rounding.
bool Near(float a, float b) {
  return std::fabs(a - b) < 1e-3f;
}

// ---- the null driver: a real device that plays into nothing ----

TEST(OpenAlAudioDeviceTest, PlaysStopsPausesAndLoopsOnARealDevice) {
  const std::string failures = RunInChild({{"ALSOFT_DRIVERS", "null"}}, [](ChildReport& r) {
    engine::Log::SetEcho(false);
    OpenAlAudioDevice device;
    r.Check(device.Audible(), "the null driver opens a device");
    r.Check(!device.DeviceName().empty(), "the device has a name");
    {
      // The inner block ends the world while the device is still open, so the log check after it
      // covers the teardown too.
      engine::World world;
      world.services.audio = &device;
      engine::AudioSource& music = MakeSource(world, "Music", "Music");
      music.clip = Tone("Loop", 0.1f);
      music.loop = true;
      music.volume = 0.8f;
      music.Play();
      r.Check(device.BusyVoices() == 1, "a playing clip holds a voice");
      r.Check(Near(device.ClipGain(music), 0.8f), "gain is the source's volume at 0 dB");
      Sleep(0.3);  // three times round the loop
      // Without looping, the 0.1 s clip would have ended by now and this pump would take its voice
      // back.
      device.Pump();
      r.Check(device.BusyVoices() == 1, "a loop keeps its voice");

      // -6.0206 dB is a factor of 0.5, so the source's 0.8 becomes 0.4. The same cut on the master
      // below brings it to 0.2.
      world.Mixer().SetFloat("MusicVolume", -6.0206f);
      world.Tick(kFrame);  // the mixer reports at the end of the frame
      r.Check(Near(device.ClipGain(music), 0.4f), "the music group's volume applies");
      world.Mixer().SetFloat("MasterVolume", -6.0206f);
      world.Tick(kFrame);
      r.Check(Near(device.ClipGain(music), 0.2f), "and the master volume on top");
      world.Mixer().SetFloat("SFXVolume", -80);
      world.Tick(kFrame);
      r.Check(Near(device.ClipGain(music), 0.2f), "another group's volume does not");

      music.Pause();
      // The pump must tell a paused voice from a finished one, or UnPause would have nothing left
      // to resume.
      device.Pump();
      r.Check(device.BusyVoices() == 1, "a paused clip keeps its voice");
      music.UnPause();
      r.Check(device.ClipGain(music) > 0, "and carries on");
      music.Stop();
      r.Check(device.BusyVoices() == 0, "Stop gives the voice back");
      // A negative gain stands for no clip voice at all, which keeps it apart from a voice turned
      // down to 0.
      r.Check(device.ClipGain(music) < 0, "and the source has no clip voice");

      engine::AudioSource& sfx = MakeSource(world, "SFX");
      sfx.PlayOneShot(Tone("Blip", 0.05f));
      sfx.PlayOneShot(Tone("Blip2", 0.05f));
      r.Check(device.BusyVoices() == 2, "one-shots overlap on voices of their own");
      sfx.clip = Tone("Once", 0.05f);
      sfx.Play();
      r.Check(device.BusyVoices() == 3, "the clip plays beside them");
      // All three sounds last 0.05 s and are over after this, yet they still count as busy:
      // running out does not free a voice by itself.
      Sleep(0.3);
      r.Check(device.BusyVoices() == 3, "finished sounds wait for the pump");
      device.Pump();
      r.Check(device.BusyVoices() == 0, "the pump recycles finished sounds");

      // At 2 s the sound is far from over when Stop is called, so the voices can only come back
      // through Stop.
      sfx.clip = Tone("Long", 2);
      sfx.Play();
      sfx.PlayOneShot(sfx.clip);
      sfx.Stop();
      r.Check(device.BusyVoices() == 0, "Stop silences the one-shots too");

      sfx.Play();
      sfx.PlayOneShot(sfx.clip);
      music.Play();
      // Three voices are busy here, the clip, the one-shot and the music. Destroying the object
      // must end the first two and leave the music alone.
      world.Destroy(sfx.Object());
      r.Check(device.BusyVoices() == 1, "a destroyed source's sounds end with it");
      // OpenAL keeps an error until it is read, so this also catches one left behind by an earlier
      // call.
      r.Check(alGetError() == AL_NO_ERROR, "OpenAL reported no error");
    }
    r.Check(!engine::Log::HasErrors(), "nothing went to the error log");
  });
  EXPECT_EQ(failures, "");
}

TEST(OpenAlAudioDeviceTest, APausedSourceHoldsItsOneShotsUntilItCarriesOn) {
  const std::string failures = RunInChild({{"ALSOFT_DRIVERS", "null"}}, [](ChildReport& r) {
    OpenAlAudioDevice device;
    engine::World world;
    world.services.audio = &device;
    engine::AudioSource& sfx = MakeSource(world, "SFX");
    const engine::AudioClipRef blip = Tone("Blip", 0.05f);
    // Paused before it has any sound, so the source must remember the pause and apply it to a
    // one-shot asked for later.
    sfx.Pause();
    sfx.PlayOneShot(blip);
    // Four times the clip's length: had the one-shot been running, the pump would find it finished
    // and free its voice.
    Sleep(0.2);
    device.Pump();
    r.Check(device.BusyVoices() == 1, "a one-shot on a paused source waits");
    sfx.UnPause();
    Sleep(0.2);
    device.Pump();
    r.Check(device.BusyVoices() == 0, "it plays out once the source carries on");

    // A sound that ended before the pause must not start again on resume.
    sfx.PlayOneShot(blip);
    // No pump runs between the sound's end and the pause, so Pause itself has to notice that the
    // sound is over and free the voice.
    Sleep(0.2);
    sfx.Pause();
    r.Check(device.BusyVoices() == 0, "an ended sound is let go at the pause");
    sfx.UnPause();
  });
  EXPECT_EQ(failures, "");
}

TEST(OpenAlAudioDeviceTest, ThePoolIsFixedAndOneShotsGiveWayToClips) {
  const std::string failures = RunInChild({{"ALSOFT_DRIVERS", "null"}}, [](ChildReport& r) {
    engine::Log::SetEcho(false);
    OpenAlAudioDevice device;
    engine::World world;
    world.services.audio = &device;
    // Three seconds outlasts the calls below, so no voice comes free because its sound ran out.
    const engine::AudioClipRef longClip = Tone("Long", 3);
    engine::AudioSource& sfx = MakeSource(world, "SFX");
    // The loop has to ask for at least kVoices sounds to fill the pool, so a pool larger than 40
    // needs a higher count here.
    for (int i = 0; i < 40; ++i) sfx.PlayOneShot(longClip);
    r.Check(device.BusyVoices() == OpenAlAudioDevice::kVoices, "one-shots fill the pool, no more");

    std::vector<engine::AudioSource*> loops;
    // Two clips more than there are voices. The first kVoices push out the one-shots; the next one
    // finds only clips, which do not give way to it.
    for (int i = 0; i < OpenAlAudioDevice::kVoices + 2; ++i) {
      engine::AudioSource& s = MakeSource(world, "Loop");
      s.clip = longClip;
      s.loop = true;
      s.Play();
      loops.push_back(&s);
    }
    r.Check(device.BusyVoices() == OpenAlAudioDevice::kVoices, "still a fixed pool");
    r.Check(device.ClipGain(*loops[OpenAlAudioDevice::kVoices - 1]) > 0,
            "clips took the one-shots' voices");
    r.Check(device.ClipGain(*loops[OpenAlAudioDevice::kVoices]) < 0, "a clip too many is dropped");
    int errors = 0;
    // The flag adds 0 or 1, so the sum counts error lines. One is expected although more than one
    // sound was turned away.
    for (const engine::LogLine& l : engine::Log::All()) errors += l.error;
    r.Check(errors == 1, "running out is reported once, not per sound");
    // This frees a single voice. The last loop, turned away before, gets it by being played again.
    loops[0]->Stop();
    loops.back()->Play();
    r.Check(device.ClipGain(*loops.back()) > 0, "a voice given back is used again");
  });
  EXPECT_EQ(failures, "");
}

TEST(OpenAlAudioDeviceTest, AWarmDeviceDoesNotAllocate) {
  const std::string failures = RunInChild({{"ALSOFT_DRIVERS", "null"}}, [](ChildReport& r) {
    OpenAlAudioDevice device;
    engine::World world;
    world.services.audio = &device;
    engine::AudioSource& sfx = MakeSource(world, "SFX");
    engine::AudioSource& music = MakeSource(world, "Music", "Music");
    const engine::AudioClipRef blip = Tone("Blip", 0.02f);
    const engine::AudioClipRef loop = Tone("Loop", 0.5f);
    music.clip = loop;
    music.loop = true;
    // Whatever is set up on first use has to happen before the count is taken, so both clips are
    // preloaded and the world runs a few frames.
    device.Preload(*blip);
    device.Preload(*loop);
    for (int i = 0; i < 10; ++i) world.Tick(kFrame);

    // From here to the check not one allocation may happen, in the mixer and the world's tick as
    // much as in the device.
    const long before = alloc::Allocations();
    for (int i = 0; i < 200; ++i) {
      sfx.PlayOneShot(blip, 0.5f);
      // The remainders vary the order of calls: Play at 0, 20, 40, Pause at 0, 7, 14 and UnPause
      // at 3, 10, 17. In round 0 the music is played and paused at once.
      if (i % 20 == 0) music.Play();
      if (i % 7 == 0) music.Pause();
      if (i % 7 == 3) music.UnPause();
      world.Mixer().SetFloat("SFXVolume", i % 2 ? -3.0f : 0.0f);
      world.Tick(kFrame);
      device.Pump();
    }
    music.Stop();
    r.Check(alloc::Allocations() == before,
            "allocations: " + std::to_string(alloc::Allocations() - before));
  });
  EXPECT_EQ(failures, "");
}

TEST(OpenAlAudioDeviceTest, BadClipsAreReportedOnceAndNotPlayed) {
  const std::string failures = RunInChild({{"ALSOFT_DRIVERS", "null"}}, [](ChildReport& r) {
    engine::Log::SetEcho(false);
    OpenAlAudioDevice device;
    engine::World world;
    world.services.audio = &device;
    engine::AudioSource& sfx = MakeSource(world, "SFX");
    const engine::AudioClipRef empty = engine::MakeClip("Empty", 44100, {});
    const engine::AudioClipRef noRate =
        engine::MakeClip("NoRate", 0, std::vector<float>(100, 0.1f));
    // Three rounds with two bad clips make six calls but may log only two lines, so the device has
    // to remember which clips it has reported.
    for (int i = 0; i < 3; ++i) {
      sfx.PlayOneShot(empty);
      sfx.PlayOneShot(noRate);
    }
    r.Check(device.BusyVoices() == 0, "nothing played");
    r.Check(engine::Log::All().size() == 2,
            "one line per bad clip, got " + std::to_string(engine::Log::All().size()));
    // Out-of-range and NaN samples are clipped, not wrapped round.
    const engine::AudioClipRef wild =
        engine::MakeClip("Wild", 44100, {NAN, 4.0f, -4.0f, INFINITY, 0.5f});
    sfx.PlayOneShot(wild);
    r.Check(device.BusyVoices() == 1, "a clip with wild samples still plays");
    r.Check(alGetError() == AL_NO_ERROR, "OpenAL reported no error");
  });
  EXPECT_EQ(failures, "");
}

// A clip still being made is not heard, and what the game decides from it is
// unchanged: a one-shot of it is dropped, a loop starts once its samples are
// there (unless stopped meanwhile), and a bad clip is still reported.
TEST(OpenAlAudioDeviceTest, PendingClipsWaitForTheirSamples) {
  const std::string failures = RunInChild({{"ALSOFT_DRIVERS", "null"}}, [](ChildReport& r) {
    engine::Log::SetEcho(false);
    OpenAlAudioDevice device;
    engine::World world;
    world.services.audio = &device;
    // Kept through a non-const pointer because Fill changes the clip later. The 4410 samples
    // announced here, 0.1 s, are as many as Fill delivers.
    const std::shared_ptr<engine::AudioClip> loop = engine::MakePendingClip("Loop", 44100, 4410);
    const std::shared_ptr<engine::AudioClip> stopped =
        engine::MakePendingClip("Stopped", 44100, 4410);
    const std::shared_ptr<engine::AudioClip> blip = engine::MakePendingClip("Blip", 44100, 441);
    engine::AudioSource& music = MakeSource(world, "Music", "Music");
    music.clip = loop;
    music.loop = true;
    music.Play();
    engine::AudioSource& other = MakeSource(world, "Other", "Music");
    other.clip = stopped;
    other.loop = true;
    other.Play();
    engine::AudioSource& sfx = MakeSource(world, "SFX");
    sfx.PlayOneShot(blip);
    r.Check(music.IsPlaying(), "the game sees the loop playing");
    r.Check(device.BusyVoices() == 0, "nothing sounds before the samples");
    device.Pump();
    r.Check(device.BusyVoices() == 0, "nor at a pump before them");

    // Stopped before its samples arrive, so the next pump must not start it although the clip is
    // complete by then.
    other.Stop();
    loop->Fill(std::vector<float>(4410, 0.25f));
    stopped->Fill(std::vector<float>(4410, 0.25f));
    blip->Fill(std::vector<float>(441, 0.25f));
    // One pump settles all three cases: Music starts, Other is no longer wanted, and the early
    // one-shot is not caught up on. That leaves one busy voice.
    device.Pump();
    r.Check(device.ClipGain(music) > 0, "the loop starts at the pump after its samples came");
    r.Check(device.ClipGain(other) < 0, "a loop stopped meanwhile stays silent");
    r.Check(device.BusyVoices() == 1, "the one-shot asked for before them is missed");
    sfx.PlayOneShot(blip);
    r.Check(device.BusyVoices() == 2, "a one-shot after them plays");
    r.Check(!engine::Log::HasErrors(), "waiting is no error");
  });
  EXPECT_EQ(failures, "");
}

// ---- no device at all ----

TEST(OpenAlAudioDeviceTest, WithoutADeviceItSaysSoOnceAndStaysSilent) {
  const std::string failures = RunInChild({{"ALSOFT_DRIVERS", "nonexistent"}}, [](ChildReport& r) {
    engine::Log::SetEcho(false);
    // The checks below count every line in the log, so it has to start empty.
    engine::Log::Clear();
    // Held by pointer so that it can be closed before the last log check: closing must be as quiet
    // as running.
    auto device = std::make_unique<OpenAlAudioDevice>();
    r.Check(!device->Audible(), "no device opened");
    r.Check(engine::Log::All().size() == 1 && engine::Log::All()[0].text == kSilentLine &&
                !engine::Log::All()[0].error,
            "one plain line says the game runs silent");
    {
      engine::World world;
      world.services.audio = device.get();
      engine::AudioSource& music = MakeSource(world, "Music", "Music");
      engine::AudioSource& sfx = MakeSource(world, "SFX");
      music.clip = game::MakeSound("MenuMusic");
      music.loop = true;
      device->Preload(*music.clip);
      music.Play();
      for (int frame = 0; frame < 120; ++frame) {
        // Frames 0, 10 and so on to 70 give eight one-shots. The bound of 80 matters, because
        // frame 80 destroys the source's object and sfx must not be used after that.
        if (frame % 10 == 0 && frame < 80) sfx.PlayOneShot(game::MakeSound("Crystal"));
        if (frame == 30) music.Pause();
        if (frame == 40) music.UnPause();
        if (frame == 50) world.Mixer().SetFloat("MasterVolume", -80);
        // Called by hand besides the tick's own report, so the device gets a mixer change while it
        // has no voice to apply it to.
        if (frame == 60) device->MixerChanged(world.Mixer());
        if (frame == 70) sfx.Stop();
        if (frame == 80) world.Destroy(sfx.Object());
        world.Tick(kFrame);
        device->Pump();
      }
      r.Check(device->BusyVoices() == 0, "nothing holds a voice");
      r.Check(device->ClipGain(music) < 0, "nothing plays");
    }
    device.reset();
    r.Check(engine::Log::All().size() == 1, "and says nothing more");
  });
  EXPECT_EQ(failures, "");
}

// OpenAL's own chatter is quietened, unless the user asked for it.
TEST(OpenAlAudioDeviceTest, OpenAlsLogLevelIsQuietUnlessTheUserChoseOne) {
  const std::string failures = RunInChild({{"ALSOFT_DRIVERS", "alsa"}}, [](ChildReport& r) {
    engine::Log::SetEcho(false);
    TempDir dir;
    const std::string errPath = dir / "stderr";
    // Replacing descriptor 2 itself catches what C libraries print as well. It touches only the
    // child, so the test process keeps its own error output.
    const int fd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::close(fd);
    OpenAlAudioDevice device;
    // RunInChild removes this variable before the body runs, so a value found here was set by the
    // device.
    const char* level = ::getenv("ALSOFT_LOGLEVEL");
    r.Check(level && std::string(level) == "0", "the level is set before opening");
    // Only a machine without a sound card has something to complain about.
    if (!device.Audible())
      r.Check(ReadTestFile(errPath).find("AL lib") == std::string::npos,
              "OpenAL printed: " + ReadTestFile(errPath));
  });
  EXPECT_EQ(failures, "");

  // RunInChild applies its list after clearing the ALSOFT variables, so the level 2 given here
  // survives and plays the part of a user's setting.
  const std::string kept =
      RunInChild({{"ALSOFT_DRIVERS", "null"}, {"ALSOFT_LOGLEVEL", "2"}}, [](ChildReport& r) {
        OpenAlAudioDevice device;
        const char* level = ::getenv("ALSOFT_LOGLEVEL");
        r.Check(level && std::string(level) == "2", "the user's own level stays");
      });
  EXPECT_EQ(kept, "");
}

// ---- the wave writer: what is heard, measured ----

// The loudest sample of a WAV file as 0..1 (16-bit or float samples).
std::optional<float> WavPeak(const std::string& path) {
  const std::string b = ReadTestFile(path);
  // Puts little-endian values together byte by byte; the cast to uint8_t keeps bytes above 127
  // from turning negative. The caller must first make sure the bytes are there.
  auto u16 = [&](size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    return std::nullopt;
  int format = 0, bits = 0;
  // Walks the chunks, each a 4-byte id, a 4-byte size and a body. The format chunk has to come
  // before the data, because the samples are read with the format and bits found so far; while
  // both are 0 the result is empty.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const size_t size = u32(at + 4), body = at + 8;
    if (id == "fmt " && body + 16 <= b.size()) {
      format = u16(body);
      bits = u16(body + 14);
      // The extensible layout puts 0xFFFE in the format field and the real code in the first two
      // bytes of the sub-format, 24 bytes into the body.
      if (format == 0xFFFE && body + 26 <= b.size()) format = u16(body + 24);  // extensible
    } else if (id == "data") {
      // The declared size may reach past the end of the file, so the range is cut to the bytes
      // that exist.
      const size_t end = std::min(b.size(), body + size);
      float peak = 0;
      // Format 1 is integer PCM, scaled by 32768, so a sample of -16384 counts as 0.5. Format 3 is
      // floating point and is taken as it stands.
      if (format == 1 && bits == 16) {
        for (size_t i = body; i + 2 <= end; i += 2)
          peak = std::max(peak, std::fabs(float(int16_t(u16(i))) / 32768.0f));
      } else if (format == 3 && bits == 32) {
        for (size_t i = body; i + 4 <= end; i += 4) {
          const uint32_t v = u32(i);
          float f;
          // Copying the bytes turns the bit pattern into a float without breaking the aliasing
          // rules, as a pointer cast would.
          std::memcpy(&f, &v, 4);
          peak = std::max(peak, std::fabs(f));
        }
      } else {
        return std::nullopt;
      }
      return peak;
    }
    // Chunk bodies are padded to an even length, so a body of 5 bytes takes up 6.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

TEST(OpenAlAudioDeviceTest, WhatIsHeardFollowsTheMixer) {
  struct Case {
    const char* param;
    float db;
  };
  // Each run changes one level, and the first, at 0 dB, is the reference for the second.
  const Case cases[] = {{"SFXVolume", 0}, {"SFXVolume", -6.0206f}, {"MasterVolume", -80}};
  float peaks[3] = {-1, -1, -1};
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  for (int i = 0; i < 3; ++i) {
    const std::string wav = dir / ("out" + std::to_string(i) + ".wav");
    const std::string conf = dir / ("alsoft" + std::to_string(i) + ".conf");
    // The file selects the wave writer and its output path. RunInChild clears ALSOFT_DRIVERS,
    // which would otherwise win over the drivers line. HRTF is off because its filters would alter
    // the peak too.
    WriteTestFile(conf, "[general]\ndrivers=wave\nhrtf=false\n[wave]\nfile=" + wav + "\n");
    const Case c = cases[i];
    const std::string failures = RunInChild({{"ALSOFT_CONF", conf.c_str()}}, [&](ChildReport& r) {
      auto device = std::make_unique<OpenAlAudioDevice>();
      r.Check(device->Audible(), "the wave writer opens");
      {
        engine::World world;
        world.services.audio = device.get();
        engine::AudioSource& sfx = MakeSource(world, "CrystalSource");
        sfx.clip = game::MakeSound("Crystal");
        world.Mixer().SetFloat(c.param, c.db);
        // Lets the mixer report the new level before the sound starts, so the whole clip is
        // written at that level.
        world.Tick(kFrame);
        sfx.Play();
        Sleep(double(sfx.clip->Length()) + 0.3);  // the writer keeps real time
      }
      device.reset();  // closing writes the file's sizes
    });
    ASSERT_EQ(failures, "") << c.param << " " << c.db;
    const std::optional<float> peak = WavPeak(wav);
    ASSERT_TRUE(peak) << "no readable WAV for " << c.param << " " << c.db;
    peaks[i] = *peak;
  }
  // A centred mono sound spreads over both speakers, so the peak is below the
  // clip's own 0.85; what matters is how it scales.
  EXPECT_GT(peaks[0], 0.3f) << peaks[0] << " " << peaks[1] << " " << peaks[2];
  // Dividing by the first peak cancels the speaker spread and the clip's own level, leaving the
  // mixer's factor of 0.5.
  EXPECT_NEAR(peaks[1] / peaks[0], 0.5f, 0.02f) << "-6 dB halves the peak";
  // Plain conversion of -80 dB gives 0.0001, which times a peak above 0.3 is still over 0.00003.
  // The bound is lower, so the bottom of the range has to mute fully.
  EXPECT_LT(peaks[2], 1e-6f) << "-80 dB on the master is silence";
}

}  // namespace
}  // namespace platform
