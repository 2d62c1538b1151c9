#pragma once
// The device's clock as the game reads it: local wall-clock time, so a cooldown
// that the player reads off their own watch behaves the way they expect.

#include <cstdint>

#include "engine/Services.h"

namespace platform {

class SystemClock final : public engine::Clock {
 public:
  // Milliseconds since the Unix epoch plus the local time zone's offset from
  // UTC at this moment (daylight saving included).
  int64_t NowLocalMs() const override;
  int64_t NowUtcMs() const override;

  // The local zone's offset from UTC, in seconds east, at the given UTC second.
  static int64_t LocalOffsetSeconds(int64_t utcSeconds);
};

}  // namespace platform
