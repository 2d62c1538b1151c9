// The log is written from the frame (a line with every obstacle touched), so a
// warm log must neither allocate nor grow without end.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "support/AllocCounter.h"

namespace {

TEST(LogAllocation, AnEndlessStreamOfLinesKeepsTheLatestAndAllocatesNothingOnceWarm) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  for (int i = 0; i < 10000; ++i) engine::Log::Line(i % 2 ? "Shield Status true" : "Shield Status false");
  const long before = alloc::Allocations();
  for (int i = 0; i < 20000; ++i) engine::Log::Line("Shield Status false");
  engine::Log::Error("the last line, an error");
  EXPECT_EQ(alloc::Allocations() - before, 0);
  const auto& all = engine::Log::All();
  EXPECT_GE(all.size(), 2048u);
  EXPECT_LE(all.size(), 4096u);
  EXPECT_EQ(all.back().text, "the last line, an error");
  EXPECT_TRUE(all.back().error);
  engine::Log::Clear();
  EXPECT_TRUE(engine::Log::All().empty());
  engine::Log::SetEcho(true);
}

}  // namespace
