// Counts heap allocations through a replaced global operator new: once warm,
// the frame loop must not allocate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../../bench/SyntheticWorld.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(TickAllocation, AWarmSyntheticWorldTicksWithoutAllocating) {
  auto s = bench::MakeSyntheticWorld();
  for (int i = 0; i < 300; ++i) s.world->Tick(1.0f / 60);
  const long before = allocations.load();
  for (int i = 0; i < 1000; ++i) s.world->Tick(1.0f / 60);
  EXPECT_EQ(allocations.load() - before, 0);
}

TEST(TickAllocation, TheCounterSeesAllocations) {
  const long before = allocations.load();
  auto* p = new int(3);
  EXPECT_GT(allocations.load(), before);
  delete p;
}
