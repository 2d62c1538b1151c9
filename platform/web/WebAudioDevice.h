#pragma once
// The game's sound through emscripten's OpenAL (Web Audio underneath).
//
// Browsers keep sound off until the player touches the page, so the device
// opens at the first gesture (Start, called from inside the event) and plays
// nothing before then; looping sources asked for earlier (the music) start
// at that moment. Each source gets one voice for Play and borrows voices from
// a fixed pool for its one-shots; a full pool takes over its oldest one-shot.
// Clips are uploaded once, by id. Gains are the source's volume times its
// mixer group's gain, and follow the mixer when it changes.

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"

namespace engine {

class WebAudioDevice final : public AudioDevice {
 public:
  static constexpr int kVoices = 24;

  WebAudioDevice() = default;
  ~WebAudioDevice() override;
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

  // Opens the device; call it from a touch, click or key handler. False (with
  // an error line) when the browser has no sound; the game plays on silent.
  bool Start();
  bool Started() const { return context_ != nullptr; }
  // Lets the sound run again after a gesture or after the page came back.
  void Resume();
  // Silences everything while the page is hidden.
  void Suspend();

  void Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) override;
  void Stop(AudioSource& source) override;
  void Pause(AudioSource& source, bool paused) override;
  void MixerChanged(const AudioMixer& mixer) override;
  void Forget(AudioSource& source) override;

 private:
  struct Voice {
    ALuint source = 0;
    AudioSource* owner = nullptr;
    float volume = 1;
    bool oneShot = false;
    uint64_t startedAt = 0;  // play counter, to find the oldest one-shot
  };

  ALuint BufferFor(const AudioClip& clip);
  Voice* MainVoice(const AudioSource& source);
  Voice* FreeVoice();
  float Gain(const Voice& v) const;
  void StartVoice(Voice& v, AudioSource& owner, const AudioClip& clip, bool oneShot, bool loop,
                  float volume);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  const AudioMixer* mixer_ = nullptr;
  std::array<Voice, kVoices> voices_{};
  std::unordered_map<uint32_t, ALuint> buffers_;
  // Sources that asked to loop before the device could open, with their volume.
  std::vector<std::pair<AudioSource*, float>> waiting_;
  std::vector<int16_t> pcm_;  // conversion scratch
  uint64_t plays_ = 0;
};

}  // namespace engine
