#pragma once
// Frame timing for the `stats` console command: the cost of each of the last
// frames (work from the start of the frame to the buffer swap) and how many
// frames were shown per second of wall time. Fixed storage: recording a frame
// never allocates.

#include <array>
#include <cstdint>

namespace render {

class FrameStats {
 public:
  static constexpr int kCapacity = 2048;  // about half a minute at 60 fps

  // One shown frame: its cost in milliseconds and the wall time it ended at (seconds).
  void Record(double frameMs, double endSeconds);
  void Reset();
  int Count() const { return count_; }
  // The p-th percentile (0..100) of the recorded costs, nearest rank; 0 with none.
  double PercentileMs(double p) const;
  // Frames per second over the recorded window; 0 with fewer than two frames.
  double Fps() const;

 private:
  std::array<double, kCapacity> ms_{};
  std::array<double, kCapacity> end_{};
  int head_ = 0;
  int count_ = 0;
};

}  // namespace render
