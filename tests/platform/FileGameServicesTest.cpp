/*
 * Checks that achievements and scores are kept in a small text file from one launch to the next.
 * Reports made on a client are written to the file, and a later Open reads them back, with times
 * taken from the fixture's fixed clock. Text that does not parse is moved to a "broken" file
 * beside it, one error is logged and the client starts empty. The log is shared by the whole
 * process, so it is cleared before each test that counts or checks errors.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Log.h"
#include "engine/MemoryGameServices.h"
#include "platform/TempDir.h"
#include "platform/common/FileGameServices.h"
#include "platform/common/Files.h"
#include "support/TestDoubles.h"

namespace platform {
namespace {

class FileGameServicesTest : public ::testing::Test {
 protected:
  TempDir dir;
  engine::FixedClock clock;
  // Built from dir, so it must stay declared after it: members are initialised in declaration
  // order.
  std::string path = dir / "services.txt";

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  // Finds the files moved aside by the name's prefix alone. Directory order is unspecified, so a
  // caller checks for a single entry before using the first.
  std::vector<std::string> Broken() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      if (e.path().filename().string().rfind("services.txt.broken-", 0) == 0)
        names.push_back(e.path().string());
    return names;
  }
};

TEST_F(FileGameServicesTest, RecordsSurviveAReopenWithTheirTimes) {
  {
    // The block destroys the first client before the reopen, so only the file can carry the
    // records over.
    auto client = FileGameServices::Open(path, &clock);
    EXPECT_TRUE(client->Authenticate());
    client->ReportProgress("skyfold.achievement.critique", 100);
    clock.now += 60000;
    client->ReportScore("skyfold.leaderboard.score", 120);
    client->ReportScore("skyfold.leaderboard.score", 300);
  }
  auto again = FileGameServices::Open(path, &clock);
  ASSERT_EQ(again->Unlocked().size(), 1u);
  EXPECT_EQ(again->Unlocked()[0].id, "skyfold.achievement.critique");
  EXPECT_EQ(again->Unlocked()[0].unlockedMs, 1767225600000);
  const auto scores = again->Scores("skyfold.leaderboard.score");
  ASSERT_EQ(scores.size(), 2u);
  // Highest first, although 120 was reported before 300. Both carry the time after the clock step:
  // 1767225600000 + 60000.
  EXPECT_EQ(scores[0].score, 300);
  EXPECT_EQ(scores[0].atMs, 1767225660000);
  EXPECT_FALSE(again->SignedIn()) << "sign-in is per launch";
  EXPECT_FALSE(engine::Log::HasErrors());
  EXPECT_EQ(ReadTestFile(path),
            "skyfold-services 1\n"
            "achievement skyfold.achievement.critique 1767225600000\n"
            "score skyfold.leaderboard.score 300 1767225660000\n"
            "score skyfold.leaderboard.score 120 1767225660000\n");
}

TEST_F(FileGameServicesTest, AMissingFileIsAQuietEmptyStart) {
  auto client = FileGameServices::Open(path, &clock);
  EXPECT_TRUE(client->Unlocked().empty());
  EXPECT_FALSE(engine::Log::HasErrors());
  EXPECT_FALSE(PathExists(path)) << "nothing is written before a report";
}

class DamagedServicesFile : public FileGameServicesTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedServicesFile, IsMovedAsideWithOneErrorLineAndTheClientStartsEmpty) {
  WriteTestFile(path, GetParam());
  auto client = FileGameServices::Open(path, &clock);
  EXPECT_TRUE(client->Unlocked().empty());
  EXPECT_TRUE(client->Scores("b").empty());
  // An ASSERT, since the next check indexes the list.
  ASSERT_EQ(Broken().size(), 1u);
  EXPECT_EQ(ReadTestFile(Broken()[0]), GetParam()) << "the damaged file is kept as it was";
  EXPECT_FALSE(PathExists(path));
  int errors = 0;
  for (const engine::LogLine& l : engine::Log::All()) errors += l.error ? 1 : 0;
  EXPECT_EQ(errors, 1);
  // The next report starts a good file again.
  client->ReportProgress("a", 100);
  EXPECT_EQ(FileGameServices::Open(path, &clock)->Unlocked().size(), 1u);
}

// Several rows are readable but not in the form the client writes: a board's scores must fall (1
// then 5 is refused), achievements come before scores, a board's lines stay together, achievement
// ids do not repeat, and numbers such as 012 or -0 are refused. Others have a missing field, an
// unknown word, a number too large for 64 bits or a last line without its newline.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedServicesFile,
    ::testing::Values(
        "", "skyfold-services 2\n", "skyfold-services 1\nachievement a 12",
        "skyfold-services 1\nachievement a\n",
        "skyfold-services 1\nachievement a 1\nachievement a 2\n",
        "skyfold-services 1\nachievement a b c\n", "skyfold-services 1\nachievement bad/id 1\n",
        "skyfold-services 1\nachievement a 99999999999999999999999\n",
        "skyfold-services 1\nscore b 1 2\nscore b 5 3\n", "skyfold-services 1\nscore b x 2\n",
        "skyfold-services 1\nunlock a 1\n", "skyfold-services 1\n\n",
        "skyfold-services 1\nscore b 1 2\nachievement a 1\n",
        "skyfold-services 1\nscore b 3 2\nscore c 1 2\nscore b 1 2\n",
        "skyfold-services 1\nachievement a 012\n", "skyfold-services 1\nscore b -0 2\n"));

TEST_F(FileGameServicesTest, AFileTooLargeToBeOursIsMovedAsideUnread) {
  // One byte over the limit, the smallest size that must be refused.
  WriteTestFile(path, std::string(FileGameServices::kMaxFileSize + 1, 'x'));
  auto client = FileGameServices::Open(path, &clock);
  EXPECT_TRUE(client->Unlocked().empty());
  EXPECT_EQ(Broken().size(), 1u);
}

TEST_F(FileGameServicesTest, TheTextReadsBackToTheSameRecords) {
  engine::GameServicesRecords r;
  r.ApplyProgress("x", 100, -5);
  r.ApplyScore("b", -3, 7);
  r.ApplyScore("b", 9, 8);
  std::string why;
  const auto back = FileGameServices::Parse(FileGameServices::Serialize(r), why);
  ASSERT_TRUE(back) << why;
  // Compares the text rather than the records; the negative time and score show that signs survive
  // the round trip.
  EXPECT_EQ(FileGameServices::Serialize(*back), FileGameServices::Serialize(r));
}

}  // namespace
}  // namespace platform
