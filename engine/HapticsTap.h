#pragma once
// Listens in on the haptics: remembers the latest pulses (in milliseconds) and
// passes each on to the device behind it, if any. Like the audio tap, it keeps
// a fixed number and drops the oldest when nobody takes them.

#include <cstddef>
#include <vector>

#include "engine/TapRing.h"
#include "engine/Services.h"

namespace engine {

class HapticsTap final : public Haptics {
 public:
  static constexpr size_t kDefaultCapacity = 256;

  explicit HapticsTap(Haptics* next = nullptr, size_t capacity = kDefaultCapacity);

  void Vibrate(int milliseconds) override;

  // The pulses kept since the last Take, oldest first, appended to out; then
  // forgets them. Returns how many older pulses were dropped meanwhile.
  size_t Take(std::vector<int>& out) { return ring_.Take(out); }
  size_t Size() const { return ring_.Size(); }

 private:
  Haptics* next_;
  TapRing<int> ring_;
};

}  // namespace engine
