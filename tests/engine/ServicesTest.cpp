/*
 * Exercises the in-memory achievement and leaderboard records, the rules for page names and link
 * addresses, and the local clock with its shifting wrapper. The record tests send reports through
 * a client, or scores straight into the records, and read back what was kept. Time comes from a
 * FixedClock whose now field is changed by hand, so timestamps can be compared exactly.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/MemoryGameServices.h"
#include "engine/Services.h"
#include "support/TestDoubles.h"

namespace engine {
namespace {

TEST(GameServicesRecords, AnAchievementKeepsTheTimeOfItsFirstReport) {
  FixedClock clock;
  // The client reads time through this pointer, so the clock must outlive it, and moving now
  // changes the stamp of later reports.
  MemoryGameServices client(&clock);
  client.ReportProgress("a.first", 100);
  clock.now += 5000;
  // If this repeat overwrote the record, the first entry would read 1767225605000, the time after
  // the 5000 ms advance.
  client.ReportProgress("a.first", 100);
  client.ReportProgress("a.second", 50);  // partial progress unlocks nothing
  client.ReportProgress("a.third", 100);
  // An assert rather than an expect, because the lines below index both entries.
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
  // The stamps run from 1 to 12 in input order, so the two scores of 40 carry 2 and 4 and the tie
  // can be told apart.
  for (int64_t s : scores) r.ApplyScore("board", s, ++at);
  const std::vector<ScoreRecord> kept = r.Scores("board");
  ASSERT_EQ(kept.size(), GameServicesLimits::kScoresKept);
  std::vector<int64_t> values;
  for (const ScoreRecord& s : kept) values.push_back(s.score);
  // Twelve scores go in; the lowest two, 1 and 0, fall off the end.
  EXPECT_EQ(values, (std::vector<int64_t>{90, 40, 40, 12, 11, 8, 7, 5, 3, 2}));
  EXPECT_EQ(kept[1].atMs, 2) << "the first 40 stays ahead";
  EXPECT_EQ(kept[2].atMs, 4);
  EXPECT_FALSE(r.ApplyScore("board", 1, 99)) << "below the tenth: nothing changes";
  EXPECT_TRUE(r.Scores("other").empty());
}

TEST(GameServicesRecords, MalformedIdentifiersAreRefusedWithAnErrorLine) {
  Log::SetEcho(false);
  // Clearing first means the HasErrors check below can only reflect the reports made here.
  Log::Clear();
  MemoryGameServices client;
  // The last entry is a byte outside ASCII, which is negative where char is signed, so a character
  // test must cope with that.
  for (const char* id : {"", "two words", "line\nbreak", "slash/in", "\xff"}) {
    client.ReportProgress(id, 100);
    client.ReportScore(id, 10);
  }
  // 65 characters is one past the limit; the 64 checked at the end is the longest length shown to
  // pass.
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

// A shipped page is named only within the game's pages folder: nothing in
// the name can reach another folder, another file kind or an address.
TEST(LinkAddressTest, ShippedPagesAreOnlyPlainNamesInThePagesFolder) {
  for (const char* good : {"pages/privacy.html", "pages/licences.html", "pages/a-1.html"}) {
    EXPECT_TRUE(IsShippedPage(good)) << good;
    EXPECT_TRUE(IsLinkAddress(good)) << good;
  }
  // Each name breaks the shape in its own way, among them an empty stem, a nested folder, a
  // capital letter, a short extension, a trailing fragment or query, and a final newline that a
  // loose end match would let through.
  for (const char* bad : {"pages/.html", "pages/../etc/passwd.html", "pages/a/b.html",
                          "/pages/privacy.html", "pages/Privacy.html", "pages/privacy.htm",
                          "pages/privacy.html#music", "pages/privacy.html?x", "pages/ a.html",
                          "page/privacy.html", "file:///pages/privacy.html", "privacy.html",
                          "pages/privacy.html\n", ""}) {
    EXPECT_FALSE(IsShippedPage(bad)) << bad;
    EXPECT_FALSE(IsLinkAddress(bad)) << bad;
  }
  // Link addresses are the wider set: an https address passes here although it is no shipped page,
  // even when its path ends like one.
  EXPECT_TRUE(IsLinkAddress("https://example.com/privacy"));
  EXPECT_FALSE(IsShippedPage("https://example.com/pages/privacy.html"));
}

TEST(ClockTest, ReadsLocalTimeAsSecondsSinceTheStartOfYearOne) {
  struct Case {
    const char* date;
    int64_t unixMs;
    double seconds;
  };
  const Case cases[] = {
      {"0001-01-01 00:00:00", -62135596800000, 0},
      {"1970-01-01 00:00:00", 0, 62135596800.0},
      {"2000-01-01 00:00:00", 946684800000, 63082281600.0},
      {"2000-01-01 00:00:01.5", 946684801500, 63082281601.5},
      {"2026-01-01 00:00:00", 1767225600000, 63902822400.0},
      {"2024-02-29 12:00:00", 1709208000000, 63844804800.0},
  };
  FixedClock clock;
  for (const Case& c : cases) {
    clock.now = c.unixMs;
    // The expected value is unixMs / 1000 plus 62135596800, the seconds from year one to 1970. For
    // 2000 that is 946684800 + 62135596800 = 63082281600.
    EXPECT_DOUBLE_EQ(clock.SecondsSinceYearOne(), c.seconds) << c.date;
  }
}

TEST(ClockTest, ReadingKeepsMillisecondsAtPresentDayMagnitudes) {
  FixedClock clock;
  const double before = clock.SecondsSinceYearOne();
  clock.now += 1;
  // Near 6.39e10 neighbouring doubles lie about 7.6e-6 apart, so a 1 ms step cannot come back
  // exactly; the tolerance is just wider than that spacing.
  EXPECT_NEAR(clock.SecondsSinceYearOne() - before, 0.001, 1e-5);
}

TEST(ClockShiftTest, MovesTheClockItWrapsForwardAndBack) {
  FixedClock inner;
  ClockShift clock(&inner);
  EXPECT_EQ(clock.NowLocalMs(), inner.now);
  clock.Shift(600000);
  EXPECT_EQ(clock.NowLocalMs(), inner.now + 600000);
  // Shifts add up instead of replacing each other: 600000 - 3600000 = -3000000.
  clock.Shift(-3600000);
  EXPECT_EQ(clock.NowLocalMs(), inner.now - 3000000);
  inner.now += 5;  // the wrapped clock still runs underneath
  EXPECT_EQ(clock.NowLocalMs(), inner.now - 3000000);
  EXPECT_EQ(clock.ShiftMs(), -3000000);
}

}  // namespace
}  // namespace engine
