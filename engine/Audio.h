#pragma once
// Sound as data: sources on objects, one-shots and loops, and a mixer whose
// exposed volumes are in decibels. The platform's AudioDevice makes it heard;
// tests use the recording device.
//
// A source forwards every call to world.services.audio when one is set, with
// the volume already multiplied by the one-shot scale; the device applies the
// group gain from the mixer. Like common engines, Play, PlayOneShot and Stop on
// a source that is not live (disabled, or its object inactive) do nothing;
// deactivating a source stops it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace engine {

class World;
class AudioSource;
class AudioMixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) = 0;
  virtual void Stop(AudioSource& source) = 0;
  virtual void Pause(AudioSource& source, bool paused) = 0;
  // The mixer's volumes changed (called once at the end of a frame that changed them).
  virtual void MixerChanged(const AudioMixer& mixer) = 0;
  // The source goes away; drop anything that refers to it.
  virtual void Forget(AudioSource& source) { (void)source; }
};

class AudioMixer {
 public:
  AudioMixer();
  // Exposed parameters by name ("MasterVolume", "MusicVolume", "SFXVolume"),
  // all at 0 dB to begin with. An unknown name or a value that is not a
  // number returns false and changes nothing.
  bool SetFloat(std::string_view name, float decibels);
  bool GetFloat(std::string_view name, float& decibels) const;
  void Expose(std::string name, float decibels = 0);
  // Linear gain of a group ("Master", "Music", "SFX"): its own parameter
  // ("<group>Volume") times Master's. A group without a parameter plays
  // through Master alone.
  float GroupGain(std::string_view group) const;
  const std::vector<std::pair<std::string, float>>& Parameters() const { return params_; }
  // Tells the world's audio device once if a value changed since the last
  // flush that reached a device.
  void FlushChanges(World& world);
  bool Dirty() const { return dirty_; }

 private:
  std::vector<std::pair<std::string, float>> params_;
  bool dirty_ = false;
};

// 10^(db/20); -80 dB and below (and a value that is not a number) is silence.
float DecibelsToGain(float db);

// Remembers what was played, by source object name and clip name.
class RecordingAudioDevice final : public AudioDevice {
 public:
  struct Entry {
    std::string source;
    std::string clip;
    bool oneShot;
    float volume = 1;  // the source's volume times the one-shot scale
    // What it sounds at: volume times its group's gain in the mixer as this
    // device last heard of it (0: silent).
    float gain = 1;
  };
  std::vector<Entry> played;
  int stops = 0;
  int pauses = 0;
  int resumes = 0;
  int mixerChanges = 0;
  AudioMixer heard;  // the mixer as last reported
  void Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) override;
  void Stop(AudioSource&) override { ++stops; }
  void Pause(AudioSource&, bool paused) override { ++(paused ? pauses : resumes); }
  void MixerChanged(const AudioMixer& mixer) override {
    ++mixerChanges;
    heard = mixer;
  }
  std::vector<Entry> Take();
};

class AudioSource final : public Component {
  SKY_COMPONENT(AudioSource)
 public:
  AudioSource() : Component(false) {}
  AudioClipRef clip;
  bool loop = false;
  bool playOnEnable = false;
  float volume = 1;
  std::string group = "SFX";  // mixer group: "Music" or "SFX"

  // Restarts `clip` from its beginning (none: nothing happens).
  void Play();
  // Silences the source, its one-shots included.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause carries on.
  void Pause();
  void UnPause();
  // Plays c once over whatever else plays; `clip` and IsPlaying are untouched.
  void PlayOneShot(const AudioClipRef& c, float volumeScale = 1);
  // The clip started by Play is sounding: looping, or its length has not yet
  // passed in unscaled time (paused time does not count). Paused: false.
  bool IsPlaying() const;
  bool Paused() const { return paused_; }
  void Reflect(Reflector& r) override;

 private:
  void Attached() override;
  void Detached() override;
  void OnEnable() override;
  void OnDisable() override;
  AudioDevice* Device() const;
  // The device, told first of mixer changes it has not heard yet.
  AudioDevice* MixedDevice() const;
  double Now() const;
  // Something may still sound: the clip, or a one-shot not yet over.
  bool Audible() const;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;
  double pausedAt_ = 0;
  float playLength_ = 0;    // of the clip Play started
  double oneShotsEnd_ = 0;  // when the last one-shot ends
};

}  // namespace engine
