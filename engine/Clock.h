#pragma once
// The device clock the game reads, as a port (platform/ implements it).

#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // The device's local wall-clock time in milliseconds since the Unix epoch.
  virtual int64_t NowLocalMs() const = 0;
  // The same moment in UTC (the daily tower's day); a clock that knows no
  // zone reads the same as local.
  virtual int64_t NowUtcMs() const { return NowLocalMs(); }

  // Seconds from 0001-01-01 00:00 to 1970-01-01 00:00 (proleptic Gregorian).
  static constexpr double kUnixEpochFromYearOne = 62135596800.0;
  // The same local time as seconds (with the milliseconds as fraction) since
  // the start of year 1: the reading the game stores for its cooldowns.
  double SecondsSinceYearOne() const {
    return double(NowLocalMs()) / 1000.0 + kUnixEpochFromYearOne;
  }
};

// Another clock moved by a settable amount: the console's `clock` command puts
// the device's clock forward or back without touching the machine's.
class ClockShift final : public Clock {
 public:
  explicit ClockShift(const Clock* inner) : inner_(inner) {}
  int64_t NowLocalMs() const override { return (inner_ ? inner_->NowLocalMs() : 0) + shiftMs_; }
  int64_t NowUtcMs() const override { return (inner_ ? inner_->NowUtcMs() : 0) + shiftMs_; }
  // The total is held within kMaxShiftMs either way, not only each step:
  // repeated shifts would otherwise run the sum (and the readings) past int64.
  static constexpr int64_t kMaxShiftMs = int64_t(32'000'000'000) * 1000;  // about 1,000 years
  void Shift(int64_t ms) {
    const int64_t step = ms < -kMaxShiftMs ? -kMaxShiftMs : ms > kMaxShiftMs ? kMaxShiftMs : ms;
    const int64_t sum = shiftMs_ + step;  // both within 2 x 3.2e13: no overflow
    shiftMs_ = sum < -kMaxShiftMs ? -kMaxShiftMs : sum > kMaxShiftMs ? kMaxShiftMs : sum;
  }
  int64_t ShiftMs() const { return shiftMs_; }

 private:
  const Clock* inner_;
  int64_t shiftMs_ = 0;
};

}  // namespace engine
