/*
 * Keeps the costs and end times of the last frames in two parallel rings that share one head and
 * one count, and works out percentiles and the frame rate from them on demand.
 */
#include "render/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace render {

void FrameStats::Record(double frameMs, double endSeconds) {
  ms_[size_t(head_)] = frameMs;
  end_[size_t(head_)] = endSeconds;
  head_ = (head_ + 1) % kCapacity;
  if (count_ < kCapacity) ++count_;
}

void FrameStats::Reset() {
  head_ = 0;
  count_ = 0;
}

double FrameStats::PercentileMs(double p) const {
  if (count_ == 0) return 0;
  std::array<double, kCapacity> sorted;
  std::copy_n(ms_.begin(), count_, sorted.begin());
  const double clamped = std::clamp(p, 0.0, 100.0);
  // Ranks count from 1: 10 frames at p = 95 give ceil(9.5) = 10, the largest.
  const int rank = std::max(1, int(std::ceil(clamped / 100.0 * count_)));
  std::nth_element(sorted.begin(), sorted.begin() + (rank - 1), sorted.begin() + count_);
  return sorted[size_t(rank - 1)];
}

double FrameStats::Fps() const {
  if (count_ < 2) return 0;
  const int newest = (head_ + kCapacity - 1) % kCapacity;
  // Slot 0 until the ring is full.
  const int oldest = (head_ + kCapacity - count_) % kCapacity;
  const double span = end_[size_t(newest)] - end_[size_t(oldest)];
  return span > 0 ? double(count_ - 1) / span : 0;
}

}  // namespace render
