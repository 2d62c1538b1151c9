#include "engine/AudioTap.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

namespace {
// Long enough for every object and clip name the game uses.
constexpr size_t kNameReserve = 32;
}  // namespace

AudioTap::AudioTap(AudioDevice* next, size_t capacity)
    : next_(next), ring_(std::max<size_t>(capacity, 1)) {
  for (Entry& e : ring_) {
    e.source.reserve(kNameReserve);
    e.clip.reserve(kNameReserve);
  }
}

void AudioTap::Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) {
  size_t slot;
  if (size_ < ring_.size()) {
    slot = (head_ + size_) % ring_.size();
    ++size_;
  } else {
    slot = head_;
    head_ = (head_ + 1) % ring_.size();
    ++dropped_;
  }
  Entry& e = ring_[slot];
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

size_t AudioTap::Take(std::vector<Entry>& out) {
  for (size_t i = 0; i < size_; ++i) out.push_back(ring_[(head_ + i) % ring_.size()]);
  head_ = 0;
  size_ = 0;
  const size_t dropped = dropped_;
  dropped_ = 0;
  return dropped;
}

}  // namespace engine
