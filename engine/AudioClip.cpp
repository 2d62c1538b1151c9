/*
 * Builds finished and pending clips and numbers both from one atomic counter shared by all
 * threads; the sequence starts at 1, while an AudioClip made without these functions keeps the id
 * 0.
 */
#include "engine/AudioClip.h"

namespace engine {

namespace {
uint32_t NextId() {
  static std::atomic<uint32_t> nextId{1};
  return nextId++;
}
}  // namespace

AudioClipRef MakeClip(std::string name, int sampleRate, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->samples = std::move(samples);
  clip->id = NextId();
  return clip;
}

std::shared_ptr<AudioClip> MakePendingClip(std::string name, int sampleRate, size_t frames) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->id = NextId();
  clip->MarkPending(frames);
  return clip;
}

}  // namespace engine
