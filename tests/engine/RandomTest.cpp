/*
 * Draws many values from the static Random generator and checks their range, spread and
 * repeatability; its state is shared, so tests that depend on particular draws seed it first.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

TEST(Random, IntDrawsIncludeBothEnds) {
  Random::Seed(7);
  std::set<int> seen;
  // With 200 draws per value on average, missing one of the 100 is practically impossible, and the
  // fixed seed makes the outcome repeatable.
  for (int i = 0; i < 20000; ++i) {
    const int v = Random::RandomInt(0, 99);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 99);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(Random, SingleValueAndSwappedRanges) {
  EXPECT_EQ(Random::RandomInt(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    const int v = Random::RandomInt(3, -3);
    EXPECT_GE(v, -3);
    EXPECT_LE(v, 3);
  }
  // The full range holds 2^32 values, a count that wraps to 0 in 32 bits. The comparison holds for
  // any int, so the point is that the call returns.
  EXPECT_GE(Random::RandomInt(INT32_MIN, INT32_MAX), INT32_MIN);
}

TEST(Random, FloatsCoverTheClosedRange) {
  Random::Seed(11);
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    const float v = Random::RandomFloat(0, 1);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 1e-3f);
  EXPECT_GT(hi, 1 - 1e-3f);
}

TEST(Random, ASeedReplaysTheSameDraws) {
  Random::Seed(42);
  const int a = Random::RandomInt(0, 1000000), b = Random::RandomInt(0, 1000000);
  Random::Seed(42);
  EXPECT_EQ(Random::RandomInt(0, 1000000), a);
  EXPECT_EQ(Random::RandomInt(0, 1000000), b);
}

}  // namespace
}  // namespace engine
