#include <gtest/gtest.h>

#include "engine/Services.h"

namespace engine {
namespace {

TEST(ClockTest, ReadsLocalTimeAsSecondsSinceTheStartOfYearOne) {
  struct Case {
    const char* date;
    int64_t unixMs;
    double seconds;
  };
  const Case cases[] = {
      {"0001-01-01 00:00:00", -62135596800000, 0},
      {"1970-01-01 00:00:00", 0, 62135596800.0},
      {"2000-01-01 00:00:00", 946684800000, 63082281600.0},
      {"2000-01-01 00:00:01.5", 946684801500, 63082281601.5},
      {"2026-01-01 00:00:00", 1767225600000, 63902822400.0},
      {"2024-02-29 12:00:00", 1709208000000, 63844804800.0},
  };
  FixedClock clock;
  for (const Case& c : cases) {
    clock.now = c.unixMs;
    EXPECT_DOUBLE_EQ(clock.SecondsSinceYearOne(), c.seconds) << c.date;
  }
}

TEST(ClockTest, ReadingKeepsMillisecondsAtPresentDayMagnitudes) {
  FixedClock clock;
  const double before = clock.SecondsSinceYearOne();
  clock.now += 1;
  EXPECT_NEAR(clock.SecondsSinceYearOne() - before, 0.001, 1e-5);
}

TEST(ClockShiftTest, MovesTheClockItWrapsForwardAndBack) {
  FixedClock inner;
  ClockShift clock(&inner);
  EXPECT_EQ(clock.NowLocalMs(), inner.now);
  clock.Shift(600000);
  EXPECT_EQ(clock.NowLocalMs(), inner.now + 600000);
  clock.Shift(-3600000);
  EXPECT_EQ(clock.NowLocalMs(), inner.now - 3000000);
  inner.now += 5;  // the wrapped clock still runs underneath
  EXPECT_EQ(clock.NowLocalMs(), inner.now - 3000000);
  EXPECT_EQ(clock.ShiftMs(), -3000000);
}

}  // namespace
}  // namespace engine
