/*
 * Notes the names of each play in a ring and then hands the call to the next device; the other
 * calls go straight through, and without a next device they end here.
 */
#include "engine/AudioTap.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

namespace {
// Long enough for every object and clip name the game uses.
constexpr size_t kNameReserve = 32;
}  // namespace

AudioTap::AudioTap(AudioDevice* next, size_t capacity)
    : next_(next), ring_(capacity) {
  for (Entry& e : ring_.Slots()) {
    e.source.reserve(kNameReserve);
    e.clip.reserve(kNameReserve);
  }
}

void AudioTap::Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) {
  // Every field is overwritten, since the slot may still hold an older play. Assigning lets the
  // strings reuse their storage.
  Entry& e = ring_.Push();
  e.source.assign(source.Object().Name());
  e.clip.assign(clip.name);
  e.oneShot = oneShot;
  if (next_) next_->Play(source, clip, oneShot, volume);
}

void AudioTap::Stop(AudioSource& source) {
  if (next_) next_->Stop(source);
}

void AudioTap::Pause(AudioSource& source, bool paused) {
  if (next_) next_->Pause(source, paused);
}

void AudioTap::MixerChanged(const AudioMixer& mixer) {
  if (next_) next_->MixerChanged(mixer);
}

void AudioTap::Forget(AudioSource& source) {
  if (next_) next_->Forget(source);
}


}  // namespace engine
