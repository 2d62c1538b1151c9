#pragma once
// Sound as data: sources on objects, one-shots and loops, and a mixer whose
// exposed volumes are in decibels. The platform's AudioDevice makes it heard;
// tests use the recording device.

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

// Remembers what was played, by source object name and clip name.
class RecordingAudioDevice final : public AudioDevice {
 public:
  struct Entry {
    std::string source;
    std::string clip;
    bool oneShot;
  };
  std::vector<Entry> played;
  int stops = 0;
  int mixerChanges = 0;
  void Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) override;
  void Stop(AudioSource&) override { ++stops; }
  void Pause(AudioSource&, bool) override {}
  void MixerChanged(const AudioMixer&) override { ++mixerChanges; }
  std::vector<Entry> Take();
};

class AudioMixer {
 public:
  AudioMixer();
  // Exposed parameters by name ("MasterVolume", "MusicVolume", "SFXVolume").
  bool SetFloat(std::string_view name, float decibels);
  bool GetFloat(std::string_view name, float& decibels) const;
  void Expose(std::string name, float decibels = 0);
  // Linear gain of a group ("Master", "Music", "SFX"): its own parameter times Master's.
  float GroupGain(std::string_view group) const;
  const std::vector<std::pair<std::string, float>>& Parameters() const { return params_; }
  void FlushChanges(World& world);

 private:
  std::vector<std::pair<std::string, float>> params_;
  bool dirty_ = false;
};

float DecibelsToGain(float db);

class AudioSource final : public Component {
  SKY_COMPONENT(AudioSource)
 public:
  AudioSource() : Component(false) {}
  AudioClipRef clip;
  bool loop = false;
  bool playOnEnable = false;
  float volume = 1;
  std::string group = "SFX";  // mixer group: "Music" or "SFX"

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClipRef& c, float volumeScale = 1);
  bool IsPlaying() const;
  bool Paused() const { return paused_; }

 private:
  void Attached() override;
  void Detached() override;
  void OnEnable() override;
  void OnDisable() override;
  AudioDevice* Device() const;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;
  double pausedAt_ = 0;
};

}  // namespace engine
