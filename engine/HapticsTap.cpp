#include "engine/HapticsTap.h"

#include <algorithm>

namespace engine {

HapticsTap::HapticsTap(Haptics* next, size_t capacity)
    : next_(next), ring_(std::max<size_t>(capacity, 1)) {}

void HapticsTap::Vibrate(int milliseconds) {
  if (size_ < ring_.size()) {
    ring_[(head_ + size_) % ring_.size()] = milliseconds;
    ++size_;
  } else {
    ring_[head_] = milliseconds;
    head_ = (head_ + 1) % ring_.size();
    ++dropped_;
  }
  if (next_) next_->Vibrate(milliseconds);
}

size_t HapticsTap::Take(std::vector<int>& out) {
  for (size_t i = 0; i < size_; ++i) out.push_back(ring_[(head_ + i) % ring_.size()]);
  head_ = 0;
  size_ = 0;
  const size_t dropped = dropped_;
  dropped_ = 0;
  return dropped;
}

}  // namespace engine
