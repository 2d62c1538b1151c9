/*
 * Reads UTC from the system clock and gets local time by adding the zone offset in force at that
 * instant.
 */
#include "platform/common/SystemClock.h"

#include <time.h>

#include <chrono>

namespace platform {

int64_t SystemClock::LocalOffsetSeconds(int64_t utcSeconds) {
  const time_t t = time_t(utcSeconds);
  struct tm local {};
  // A time that cannot be converted is treated as UTC.
  if (!localtime_r(&t, &local)) return 0;
  return int64_t(local.tm_gmtoff);
}

int64_t SystemClock::NowUtcMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int64_t SystemClock::NowLocalMs() const {
  // For example, -1 ms belongs to second -1; plain division would give 0.
  const int64_t utcMs = NowUtcMs();
  // Floor division, so instants before the epoch take the right second.
  const int64_t utcSeconds = utcMs >= 0 ? utcMs / 1000 : -((-utcMs + 999) / 1000);
  return utcMs + LocalOffsetSeconds(utcSeconds) * 1000;
}

}  // namespace platform
