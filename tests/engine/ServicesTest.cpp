#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Services.h"

namespace engine {
namespace {

TEST(GameServicesRecords, AnAchievementKeepsTheTimeOfItsFirstReport) {
  FixedClock clock;
  MemoryGameServices client(&clock);
  client.ReportProgress("a.first", 100);
  clock.now += 5000;
  client.ReportProgress("a.first", 100);
  client.ReportProgress("a.second", 50);  // partial progress unlocks nothing
  client.ReportProgress("a.third", 100);
  ASSERT_EQ(client.Unlocked().size(), 2u);
  EXPECT_EQ(client.Unlocked()[0].id, "a.first");
  EXPECT_EQ(client.Unlocked()[0].unlockedMs, 1767225600000);
  EXPECT_EQ(client.Unlocked()[1].id, "a.third");
  EXPECT_EQ(client.Unlocked()[1].unlockedMs, 1767225605000);
}

TEST(GameServicesRecords, ALeaderboardKeepsTheTenBestBestFirstWithTheEarlierOfATie) {
  GameServicesRecords r;
  const int64_t scores[] = {5, 40, 12, 40, 7, 3, 90, 1, 2, 8, 11, 0};
  int64_t at = 0;
  for (int64_t s : scores) r.ApplyScore("board", s, ++at);
  const std::vector<ScoreRecord> kept = r.Scores("board");
  ASSERT_EQ(kept.size(), GameServicesLimits::kScoresKept);
  std::vector<int64_t> values;
  for (const ScoreRecord& s : kept) values.push_back(s.score);
  EXPECT_EQ(values, (std::vector<int64_t>{90, 40, 40, 12, 11, 8, 7, 5, 3, 2}));
  EXPECT_EQ(kept[1].atMs, 2) << "the first 40 stays ahead";
  EXPECT_EQ(kept[2].atMs, 4);
  EXPECT_FALSE(r.ApplyScore("board", 1, 99)) << "below the tenth: nothing changes";
  EXPECT_TRUE(r.Scores("other").empty());
}

TEST(GameServicesRecords, MalformedIdentifiersAreRefusedWithAnErrorLine) {
  Log::SetEcho(false);
  Log::Clear();
  MemoryGameServices client;
  for (const char* id : {"", "two words", "line\nbreak", "slash/in", "\xff"}) {
    client.ReportProgress(id, 100);
    client.ReportScore(id, 10);
  }
  client.ReportProgress(std::string(65, 'a'), 100);
  EXPECT_TRUE(client.Unlocked().empty());
  EXPECT_TRUE(Log::HasErrors());
  EXPECT_TRUE(GameServicesLimits::ValidId("skyfold.achievement_x-1"));
  EXPECT_TRUE(GameServicesLimits::ValidId(std::string(64, 'a')));
}

TEST(GameServicesRecords, TheLocalPlayerSignsInAtOnce) {
  MemoryGameServices client;
  EXPECT_FALSE(client.SignedIn());
  EXPECT_TRUE(client.Authenticate());
  EXPECT_TRUE(client.SignedIn());
}

}  // namespace
}  // namespace engine
