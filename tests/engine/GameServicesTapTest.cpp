/*
 * Checks a tap that stands between the game and a game services client: it notes each report,
 * passes it on, and hands the notes over through Take. Take's return value is the number of notes
 * lost since they no longer fitted.
 */
#include <gtest/gtest.h>

#include "engine/GameServicesTap.h"
#include "engine/MemoryGameServices.h"

namespace engine {
namespace {

TEST(GameServicesTap, RecordsEveryReportAndPassesItOn) {
  MemoryGameServices client;
  GameServicesTap tap(&client);
  EXPECT_TRUE(tap.Authenticate());
  EXPECT_TRUE(tap.SignedIn());
  tap.ReportProgress("a", 100);
  tap.ReportProgress("a", 100);
  tap.ReportScore("board", 42);
  std::vector<GameServicesTap::Entry> got;
  EXPECT_EQ(tap.Take(got), 0u);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, GameServicesTap::Kind::Achievement);
  EXPECT_EQ(got[2].kind, GameServicesTap::Kind::Score);
  EXPECT_EQ(got[2].id, "board");
  EXPECT_EQ(got[2].value, 42);
  EXPECT_EQ(tap.Unlocked().size(), 1u) << "the client holds the unlock once";
  EXPECT_EQ(tap.Scores("board").size(), 1u);
  got.clear();
  tap.Take(got);
  EXPECT_TRUE(got.empty()) << "a take forgets what it handed out";
}

TEST(GameServicesTap, AFullRingDropsTheOldestAndSaysHowMany) {
  GameServicesTap tap(nullptr, 2);
  EXPECT_FALSE(tap.Authenticate()) << "no client behind it: nobody signs in";
  // Two places for three reports: the third pushes out the score of 1, so Take returns 1 and
  // leaves 2 and 3, oldest first.
  tap.ReportScore("b", 1);
  tap.ReportScore("b", 2);
  tap.ReportScore("b", 3);
  std::vector<GameServicesTap::Entry> got;
  EXPECT_EQ(tap.Take(got), 1u);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].value, 2);
  EXPECT_EQ(got[1].value, 3);
}

}  // namespace
}  // namespace engine
