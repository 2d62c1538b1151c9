#pragma once
// Doubles of the engine's ports that only tests (and benchmarks) use.

#include <cstdint>

#include "engine/AppControl.h"
#include "engine/Clock.h"

namespace engine {

class FixedClock final : public Clock {
 public:
  int64_t now = 1767225600000;  // 2026-01-01 00:00:00
  int64_t NowLocalMs() const override { return now; }
};

class RecordingApp final : public AppControl {
 public:
  bool quitRequested = false;
  int targetFrameRate = -1;
  int vSync = -1;
  void Quit() override { quitRequested = true; }
  void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
  void SetVSync(int count) override { vSync = count; }
};

}  // namespace engine
