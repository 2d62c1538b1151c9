// The score server's small rules on their own: board names, display names,
// rate buckets and shared ranks.

#include <gtest/gtest.h>

#include "server/Board.h"
#include "server/NameRules.h"
#include "server/RateLimiter.h"
#include "server/Store.h"

namespace server {
namespace {

// Checks the server's pure rules with literal inputs, no database or network. Parsing and name
// checks are plain calls judged by their result. The limiter tests set its clock by hand, so
// refills depend on the times given and not on how fast the test runs. Ranking edits the rows in
// place.
TEST(ParseBoard, OnlyTheCanonicalSpellingIsABoard) {
  // -1 marks a board without a day, since 0 is taken by 1970-01-01.
  EXPECT_EQ(ParseBoard("alltime")->day, -1);
  EXPECT_EQ(ParseBoard("daily-1970-01-01")->day, 0);
  EXPECT_EQ(ParseBoard("daily-2027-01-03")->day, 20821);
  EXPECT_EQ(ParseBoard("daily-2024-02-29")->name, "daily-2024-02-29");
  // Some have the right shape but name no real day: 2023 has no 29 February, while 2024 above
  // does.
  for (const char* bad : {"", "AllTime", "daily-", "daily-2027-1-3", "daily-2027-01-03x", "daily-2023-02-29",
                          "daily-1969-12-31", "daily-2027-13-01", "daily-2027-00-10", "daily-20x7-01-03", "daily-+027-01-03"})
    EXPECT_FALSE(ParseBoard(bad)) << bad;
}

TEST(CheckName, ShortPlainNamesPass) {
  for (const char* good : {"Ann", "a", "Zoë", "Jean-Luc", "x_y.z", "Ann Lee", "1234567890123456", "Éowyn"})
    EXPECT_EQ(CheckName(good), "") << good;
  // Each name goes with a fragment of the message expected.
  const std::pair<const char*, const char*> bad[] = {
      {"", "empty"},
      {" Ann", "space"},
      {"Ann ", "space"},
      {"12345678901234567", "16"},
      {"ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", "16"},
      {"Ann\tLee", "letters"},
      {"<script>", "letters"},
      {"\xC3", "UTF-8"},          // cut short
      {"\xC1\x81", "UTF-8"},      // an overlong 'A'
      {"\xF0\x9F\x98\x80", "UTF-8"},  // beyond the letters allowed
      {"Admin", "shown"},
      {"N4zi pilot", "shown"},
  };
  // An accepted name gives an empty message, which holds no fragment, so it fails here too.
  for (const auto& [name, why] : bad) EXPECT_NE(CheckName(name).find(why), std::string::npos) << name << ": " << CheckName(name);
}

TEST(RateLimiter, ABurstThenOneAtTheRate) {
  RateLimiter limiter(60, 3);  // one a second, three at once
  const auto start = std::chrono::steady_clock::now();
  limiter.SetNow(start);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("a"), 0);
  EXPECT_EQ(limiter.Take("a"), 1);
  EXPECT_EQ(limiter.Take("b"), 0) << "keys are apart";
  // At one a second, 1.1 s gives back one take but not two.
  limiter.SetNow(start + std::chrono::milliseconds(1100));
  EXPECT_EQ(limiter.Take("a"), 0);
  EXPECT_GE(limiter.Take("a"), 1);
}

TEST(RateLimiter, TheTableOfKeysIsBounded) {
  RateLimiter limiter(60, 1, 2);
  limiter.SetNow(std::chrono::steady_clock::now());
  EXPECT_EQ(limiter.Take("a"), 0);
  EXPECT_EQ(limiter.Take("b"), 0);
  EXPECT_NE(limiter.Take("c"), 0) << "a third client waits while two are busy";
}

TEST(AssignRanks, EqualScoresShareARankAndTheNextTakesItsPlace) {
  std::vector<Entry> rows = {{0, "a", 50}, {0, "b", 40}, {0, "c", 40}, {0, "d", 30}};
  AssignRanks(rows, 1, 1);
  EXPECT_EQ((std::vector<int64_t>{rows[0].rank, rows[1].rank, rows[2].rank, rows[3].rank}), (std::vector<int64_t>{1, 2, 2, 4}));
  // A window starting at the 6th place whose score ties with the 4th.
  std::vector<Entry> window = {{0, "e", 20}, {0, "f", 10}};
  // The first row stands 6th but shares rank 4; the next, with a lower score, takes its own place,
  // 7.
  AssignRanks(window, 6, 4);
  EXPECT_EQ(window[0].rank, 4);
  EXPECT_EQ(window[1].rank, 7);
}

}  // namespace
}  // namespace server
