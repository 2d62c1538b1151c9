#pragma once
// A sound held in memory as mono float samples. Clips are synthesised in code;
// the audio device uploads them once by id.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1
  uint32_t id = 0;

  float Length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Wraps samples into a shared clip with a fresh id.
AudioClipRef MakeClip(std::string name, int sampleRate, std::vector<float> samples);

}  // namespace engine
