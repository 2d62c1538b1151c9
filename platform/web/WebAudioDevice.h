#pragma once
// The game's sound in a browser: the desktop's OpenAL device (emscripten's
// OpenAL plays through Web Audio), opened only once the player has touched
// the page, since browsers keep sound off until a gesture.
//
// Before that, calls are not lost where it matters: the mixer's volumes are
// kept, and looping sources asked to play (the music) start the moment the
// device opens. A missed one-shot is just missed.

#include <memory>
#include <utility>
#include <vector>

#include "engine/Audio.h"

namespace platform {

class OpenAlAudioDevice;

class WebAudioDevice final : public engine::AudioDevice {
 public:
  WebAudioDevice();
  ~WebAudioDevice() override;
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

  // Opens the device; call it from a touch, click or key handler. False when
  // the browser has no sound (the device then stays silent, with a log line).
  bool Start();
  bool Started() const { return device_ != nullptr; }
  // Lets the sound run again after a gesture or after the page came back.
  void Resume();
  // Silences everything while the page is hidden.
  void Suspend();
  // Once a frame: voices of finished sounds go back to the pool.
  void Pump();

  void Play(engine::AudioSource& source, const engine::AudioClip& clip, bool oneShot,
            float volume) override;
  void Stop(engine::AudioSource& source) override;
  void Pause(engine::AudioSource& source, bool paused) override;
  void MixerChanged(const engine::AudioMixer& mixer) override;
  void Forget(engine::AudioSource& source) override;

 private:
  void Unwait(const engine::AudioSource& source);

  std::unique_ptr<OpenAlAudioDevice> device_;
  const engine::AudioMixer* mixer_ = nullptr;
  // Sources that asked to loop before the device opened, with their volume.
  std::vector<std::pair<engine::AudioSource*, float>> waiting_;
};

}  // namespace platform
