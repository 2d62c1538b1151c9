/*
 * Records frames as a duration plus a timestamp and checks that percentiles come from the
 * durations, the rate from the timestamps.
 */
#include <gtest/gtest.h>

#include "render/FrameStats.h"

namespace render {
namespace {

TEST(FrameStats, PercentilesAreNearestRankOfTheRecordedFrames) {
  FrameStats s;
  EXPECT_EQ(s.PercentileMs(50), 0);
  EXPECT_EQ(s.Fps(), 0);
  // 1..100 ms, shuffled by a stride.
  for (int i = 0; i < 100; ++i) s.Record(double((i * 37) % 100 + 1), i / 60.0);
  EXPECT_EQ(s.PercentileMs(50), 50);
  EXPECT_EQ(s.PercentileMs(99), 99);
  EXPECT_EQ(s.PercentileMs(100), 100);
  // Rank 0 still answers with the smallest frame.
  EXPECT_EQ(s.PercentileMs(0), 1);
  EXPECT_NEAR(s.Fps(), 60, 1e-6);
}

TEST(FrameStats, OnlyTheNewestFramesCount) {
  FrameStats s;
  for (int i = 0; i < FrameStats::kCapacity; ++i) s.Record(100, i * 0.1);
  // Refills every slot: one old frame left over would stretch the time span and sink the rate
  // below 120.
  for (int i = 0; i < FrameStats::kCapacity; ++i) s.Record(5, 1000 + i / 120.0);
  EXPECT_EQ(s.Count(), FrameStats::kCapacity);
  EXPECT_EQ(s.PercentileMs(99), 5);
  EXPECT_NEAR(s.Fps(), 120, 1e-6);
  s.Reset();
  EXPECT_EQ(s.Count(), 0);
}

}  // namespace
}  // namespace render
