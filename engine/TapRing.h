#pragma once
// The fixed ring every tap keeps: the latest entries, oldest first, with the
// oldest written over (and counted as dropped) once it is full. The slots are
// made once, so recording never allocates beyond what a slot's own buffers
// need.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class TapRing {
 public:
  explicit TapRing(size_t capacity) : slots_(std::max<size_t>(capacity, 1)) {}

  // The slot for the next entry.
  T& Push() {
    size_t slot;
    if (size_ < slots_.size()) {
      slot = (head_ + size_) % slots_.size();
      ++size_;
    } else {
      slot = head_;
      head_ = (head_ + 1) % slots_.size();
      ++dropped_;
    }
    return slots_[slot];
  }
  // Appends the entries to out, oldest first, and empties the ring; returns
  // how many were dropped since the last Take.
  size_t Take(std::vector<T>& out) {
    for (size_t i = 0; i < size_; ++i) out.push_back(slots_[(head_ + i) % slots_.size()]);
    head_ = 0;
    size_ = 0;
    const size_t dropped = dropped_;
    dropped_ = 0;
    return dropped;
  }
  size_t Size() const { return size_; }
  // Every slot, for reserving their buffers up front.
  std::vector<T>& Slots() { return slots_; }

 private:
  std::vector<T> slots_;
  size_t head_ = 0;  // the oldest entry
  size_t size_ = 0;
  size_t dropped_ = 0;
};

}  // namespace engine
