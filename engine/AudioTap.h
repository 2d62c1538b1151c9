#pragma once
// Listens in on the audio device: remembers the latest plays (source object
// and clip names) and passes every call on to the device behind it, if any.
// The app always installs one, so the console can list what was heard with
// the real sound device too. It keeps a fixed number of plays with their
// names' storage made up front, so an endless session neither grows nor
// allocates per sound; when nobody takes them, the oldest are dropped.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/TapRing.h"
#include "engine/Audio.h"

namespace engine {

class AudioTap final : public AudioDevice {
 public:
  struct Entry {
    std::string source;
    std::string clip;
    bool oneShot = false;
  };
  static constexpr size_t kDefaultCapacity = 1024;

  // next may be null: then the tap is the whole device and plays nothing.
  explicit AudioTap(AudioDevice* next = nullptr, size_t capacity = kDefaultCapacity);

  void Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) override;
  void Stop(AudioSource& source) override;
  void Pause(AudioSource& source, bool paused) override;
  void MixerChanged(const AudioMixer& mixer) override;
  void Forget(AudioSource& source) override;

  // The plays kept since the last Take, oldest first, appended to out; then
  // forgets them. Returns how many older plays were dropped meanwhile.
  size_t Take(std::vector<Entry>& out) { return ring_.Take(out); }
  size_t Size() const { return ring_.Size(); }

 private:
  AudioDevice* next_;
  TapRing<Entry> ring_;
};

}  // namespace engine
