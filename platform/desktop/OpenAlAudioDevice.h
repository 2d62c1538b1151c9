#pragma once
// The desktop's real sound, through OpenAL. Each clip becomes one AL buffer
// (16-bit mono) the first time it plays; sounds play on a fixed pool of AL
// sources made when the device opens. A looping clip holds its voice until
// its source stops or goes away; every other sound, one-shots included, gives
// its voice back when it ends. A machine with no sound card gets a silent
// device: one log line, then every call does nothing. Nothing here allocates
// once the clips are uploaded. Calls come from the game's thread only.
//
// A clip whose samples are still being made (AudioClip::Ready) is not heard
// yet: a one-shot of it is dropped, a loop starts at the first Pump after
// its samples are there, if its source still plays it.

#include <AL/alc.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Audio.h"

namespace platform {

class OpenAlAudioDevice final : public engine::AudioDevice {
 public:
  static constexpr int kVoices = 32;

  // Opens the default output device. Never fails: without one it is silent.
  OpenAlAudioDevice();
  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  void Play(engine::AudioSource& source, const engine::AudioClip& clip, bool oneShot,
            float volume) override;
  void Stop(engine::AudioSource& source) override;
  void Pause(engine::AudioSource& source, bool paused) override;
  void MixerChanged(const engine::AudioMixer& mixer) override;
  void Forget(engine::AudioSource& source) override;

  // Once a frame: hands the voices of finished sounds back to the pool and
  // starts the loops whose clips have become ready.
  void Pump();
  // Uploads a clip ahead of its first play, so that play does not allocate
  // (a clip not yet Ready is left for its first play).
  void Preload(const engine::AudioClip& clip);

  // A real device is open (false: everything is silently ignored).
  bool Audible() const { return context_ != nullptr; }
  // What OpenAL calls the open device; empty when silent.
  const std::string& DeviceName() const { return deviceName_; }
  // Voices sounding or held by a paused or looping source right now.
  int BusyVoices() const;
  // Gain the voice of source's clip plays at now (-1: it has none).
  float ClipGain(const engine::AudioSource& source) const;

 private:
  enum class VoiceState : uint8_t { Free, Playing, Held };
  struct Voice {
    unsigned al = 0;
    VoiceState state = VoiceState::Free;
    bool oneShot = false;
    engine::AudioSource* owner = nullptr;
    float volume = 1;
    uint64_t started = 0;  // order of starting, to steal the oldest one-shot
  };

  void MakeCurrent() const;
  void CloseAll();
  unsigned Buffer(const engine::AudioClip& clip);
  Voice* FindClipVoice(const engine::AudioSource& source);
  Voice* TakeVoice();
  void Release(Voice& v);
  void Start(Voice& v);
  void ApplyGain(Voice& v);
  bool Finished(const Voice& v) const;
  void Unwait(const engine::AudioSource& source);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::string deviceName_;
  std::vector<Voice> voices_;
  std::vector<std::pair<uint32_t, unsigned>> buffers_;  // clip id -> AL buffer
  std::vector<int16_t> scratch_;                        // conversion space for uploads
  // Loops asked to play before their clip was ready, with their volume.
  std::vector<std::pair<engine::AudioSource*, float>> waiting_;
  engine::AudioMixer mixer_;  // the volumes last reported
  uint64_t starts_ = 0;
  bool reportedFull_ = false;
};

}  // namespace platform
