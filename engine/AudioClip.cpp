/*
 * Moves samples into a shared clip and numbers it from an atomic counter starting at 1, whereas a
 * bare AudioClip has id 0.
 */
#include "engine/AudioClip.h"

#include <atomic>

namespace engine {

AudioClipRef MakeClip(std::string name, int sampleRate, std::vector<float> samples) {
  static std::atomic<uint32_t> nextId{1};
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->samples = std::move(samples);
  clip->id = nextId++;
  return clip;
}

}  // namespace engine
