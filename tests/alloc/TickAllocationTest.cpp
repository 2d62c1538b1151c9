// Once warm, the frame loop must not allocate.
#include <gtest/gtest.h>

#include "../../bench/SyntheticWorld.h"
#include "support/AllocCounter.h"

// Runs a synthetic world for 300 frames to fill its lists, then demands no allocation in 1000
// more.
TEST(TickAllocation, AWarmSyntheticWorldTicksWithoutAllocating) {
  auto s = bench::MakeSyntheticWorld();
  for (int i = 0; i < 300; ++i) s.world->Tick(1.0f / 60);
  const long before = alloc::Allocations();
  for (int i = 0; i < 1000; ++i) s.world->Tick(1.0f / 60);
  EXPECT_EQ(alloc::Allocations() - before, 0);
}

// A counter that never moved would pass the zero checks.
TEST(TickAllocation, TheCounterSeesAllocations) {
  const long before = alloc::Allocations();
  auto* p = new int(3);
  EXPECT_GT(alloc::Allocations(), before);
  delete p;
}
