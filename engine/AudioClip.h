#pragma once
// A sound held in memory as mono float samples. Clips are synthesised in code;
// the audio device uploads them once by id.
//
// A clip may be handed out before its samples exist (MakePendingClip): its
// length is known from the start, so everything the game decides from it
// (IsPlaying) is the same whether the samples are there yet or not; only a
// device, which needs the samples themselves, waits for Ready.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  // Mono, -1..1. Of a pending clip, read only once Ready() is true.
  std::vector<float> samples;
  uint32_t id = 0;

  float Length() const { return sampleRate > 0 ? float(Frames()) / float(sampleRate) : 0.0f; }
  // The clip's length in samples, also before they are there.
  size_t Frames() const { return Ready() ? samples.size() : frames_; }
  // The samples are there (always, for a clip made by MakeClip).
  bool Ready() const { return !pending_.load(std::memory_order_acquire); }

  // Used by MakePendingClip and whoever fills the clip in, on any thread:
  // the samples are written first, then Fill publishes them.
  void MarkPending(size_t frames) {
    frames_ = frames;
    pending_.store(true, std::memory_order_relaxed);
  }
  void Fill(std::vector<float> s) {
    samples = std::move(s);
    pending_.store(false, std::memory_order_release);
  }

 private:
  size_t frames_ = 0;
  std::atomic<bool> pending_{false};
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Wraps samples into a shared clip with a fresh id.
AudioClipRef MakeClip(std::string name, int sampleRate, std::vector<float> samples);

// A clip of `frames` samples still to come, with a fresh id; whoever holds
// the returned pointer fills it in once (AudioClip::Fill).
std::shared_ptr<AudioClip> MakePendingClip(std::string name, int sampleRate, size_t frames);

}  // namespace engine
