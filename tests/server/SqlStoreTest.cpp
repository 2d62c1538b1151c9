// The boards' queries on both databases: one entry per player holding their
// best, shared ranks, the window around a player at the top, the middle and
// the bottom of a board, and a schema migrated once however often it opens.

#include <gtest/gtest.h>

#include "ServerKit.h"
#include "server/Store.h"

namespace servertest {
namespace {

class SqlStore : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    SKYFOLD_TEST_DATABASE(db_, GetParam(), dir_.path());
    std::string error;
    store_ = server::OpenStore(db_, 2, error);
    ASSERT_TRUE(store_) << error;
  }
  server::Stored Add(int player, int score, int64_t at, const char* board = "alltime") {
    server::Run run;
    run.hash = "h" + std::to_string(player) + "-" + std::to_string(score) + board;
    run.board = board;
    run.player = PlayerId(player);
    run.name = "P" + std::to_string(player);
    run.score = score;
    run.nowMs = at;
    return store_->Submit(run);
  }
  static std::vector<std::string> Names(const std::vector<server::Entry>& e) {
    std::vector<std::string> out;
    for (const auto& x : e) out.push_back(x.name + "#" + std::to_string(x.rank) + (x.me ? "*" : ""));
    return out;
  }

  TempDir dir_;
  std::string db_;
  std::unique_ptr<server::Store> store_;
};

TEST_P(SqlStore, RanksWindowsAndBests) {
  // Fifteen players: P1 scores 150, P2 140, ... P15 10; P8 and P9 tie at 80.
  for (int p = 1; p <= 15; ++p) Add(p, p == 9 ? 80 : 160 - 10 * p, 1000 + p);
  EXPECT_EQ(Names(store_->Top("alltime", 3)), (std::vector<std::string>{"P1#1", "P2#2", "P3#3"}));
  EXPECT_EQ(Names(store_->Around("alltime", PlayerId(9), 2)),
            (std::vector<std::string>{"P7#7", "P8#8", "P9#8*", "P10#10", "P11#11"}));
  // The window starts on the second of two tied entries.
  EXPECT_EQ(Names(store_->Around("alltime", PlayerId(10), 1)), (std::vector<std::string>{"P9#8", "P10#10*", "P11#11"}));
  EXPECT_EQ(Names(store_->Around("alltime", PlayerId(1), 2)), (std::vector<std::string>{"P1#1*", "P2#2", "P3#3"}));
  EXPECT_EQ(Names(store_->Around("alltime", PlayerId(15), 1)), (std::vector<std::string>{"P14#14", "P15#15*"}));
  EXPECT_TRUE(store_->Around("alltime", PlayerId(99), 2).empty());
  EXPECT_TRUE(store_->Top("daily-2027-01-03", 10).empty());
  // A better run moves the player up; a worse one leaves the best.
  EXPECT_EQ(Add(15, 145, 5000).rank, 2);
  EXPECT_EQ(Add(15, 5, 6000).rank, 2);
  EXPECT_EQ(store_->Top("alltime", 2)[1].score, 145);
  // The same run again changes nothing and says so.
  const server::Stored again = Add(15, 5, 7000);
  EXPECT_TRUE(again.duplicate);
  EXPECT_EQ(again.rank, 2);
  EXPECT_EQ(store_->Find("h15-5alltime")->score, 5);
  EXPECT_FALSE(store_->Find("nothing"));
}

TEST_P(SqlStore, MigratesOnceAndKeepsTheBoards) {
  Add(1, 10, 1);
  EXPECT_EQ(store_->SchemaVersion(), int(server::Migrations().size()));
  store_.reset();
  std::string error;
  auto reopened = server::OpenStore(db_, 1, error);
  ASSERT_TRUE(reopened) << error;
  EXPECT_EQ(reopened->SchemaVersion(), int(server::Migrations().size()));
  EXPECT_EQ(reopened->Top("alltime", 10).size(), 1u);
  EXPECT_EQ(QueryOne(db_, "SELECT COUNT(*) FROM schema_migrations"), std::to_string(server::Migrations().size()));
}

INSTANTIATE_TEST_SUITE_P(Databases, SqlStore, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace servertest
