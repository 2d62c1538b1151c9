/*
 * Checks the local wall clock against the UTC system clock under several POSIX time zones. The
 * fixture swaps the process-wide TZ variable, so a test picks its zone through Zone before it
 * reads the clock.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/common/SystemClock.h"

namespace platform {
namespace {

int64_t UtcNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Sets TZ for one test and puts the old value back afterwards.
class SystemClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = getenv("TZ")) saved_ = tz;
  }
  void TearDown() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(SystemClockTest, AddsTheLocalOffsetToTheWallClock) {
  struct Case {
    const char* tz;
    int64_t offsetMs;
  };
  // POSIX zone strings count west as positive, so the signs flip: EAST-3 is three hours ahead of
  // UTC and WEST5 five behind. HALF-5:30 comes to 19800000 ms.
  for (const Case c : {Case{"UTC0", 0}, Case{"EAST-3", 3 * 3600000}, Case{"WEST5", -5 * 3600000},
                       Case{"HALF-5:30", 5 * 3600000 + 30 * 60000}}) {
    Zone(c.tz);
    const int64_t before = UtcNowMs();
    const int64_t local = SystemClock().NowLocalMs();
    const int64_t after = UtcNowMs();
    // The call sits between two UTC readings, so the local time less its offset must fall between
    // them and no tolerance is needed.
    EXPECT_GE(local - c.offsetMs, before) << c.tz;
    EXPECT_LE(local - c.offsetMs, after) << c.tz;
  }
}

TEST_F(SystemClockTest, FollowsDaylightSavingTime) {
  // The string carries its own rule, daylight time from the second Sunday of March to the first
  // Sunday of November.
  Zone("EST5EDT,M3.2.0,M11.1.0");
  const int64_t winter = 1768478400;  // 2026-01-15 12:00 UTC
  const int64_t summer = 1784116800;  // 2026-07-15 12:00 UTC
  EXPECT_EQ(SystemClock::LocalOffsetSeconds(winter), -5 * 3600);
  EXPECT_EQ(SystemClock::LocalOffsetSeconds(summer), -4 * 3600);
}

}  // namespace
}  // namespace platform
