// The whole game on its real settings store (the SQLite file the native game
// keeps) allocates nothing per frame once warm, in the menu and in busy play,
// where every crystal flushes the store: neither through operator new nor
// inside SQLite, whose own heap calls are counted here by an allocator
// wrapped around SQLite's default one.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../bench/GameScene.h"
#include "game/core/GameManager.h"
#include "platform/common/SqliteSettingsStore.h"
#include "support/AllocCounter.h"

namespace {

constexpr int kWarmFrames = 600;
constexpr int kCountedFrames = 4'000;

// SQLite's heap calls (malloc and realloc; free is not counted), through the
// allocator SQLite had before, so it behaves as it always does.
sqlite3_mem_methods gDefault{};
std::atomic<long> gSqliteAllocations{0};

void* CountedMalloc(int n) {
  ++gSqliteAllocations;
  return gDefault.xMalloc(n);
}
void* CountedRealloc(void* p, int n) {
  ++gSqliteAllocations;
  return gDefault.xRealloc(p, n);
}

// Must run before SQLite is first used in the process; the store's own
// memory settings then come on top at its first open.
bool CountSqliteAllocations() {
  static const bool installed = [] {
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &gDefault) != SQLITE_OK) return false;
    sqlite3_mem_methods counted = gDefault;
    counted.xMalloc = CountedMalloc;
    counted.xRealloc = CountedRealloc;
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &counted) == SQLITE_OK;
  }();
  return installed;
}

class StoreAllocation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CountSqliteAllocations()) << "SQLite was initialised before the counter";
    folder_ = std::filesystem::temp_directory_path() /
              ("skyfold-store-alloc-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    store_ = platform::SqliteSettingsStore::Open((folder_ / "settings.db").string());
    ASSERT_TRUE(store_->Persistent());
  }
  void TearDown() override {
    store_.reset();
    std::filesystem::remove_all(folder_);
  }

  struct Count {
    long news;
    long sqlite;
  };
  static Count Now() { return {alloc::Allocations(), gSqliteAllocations.load()}; }

  std::filesystem::path folder_;
  std::unique_ptr<platform::SqliteSettingsStore> store_;
};

TEST_F(StoreAllocation, TheMenuAllocatesNothing) {
  bench::GameScene g(5, store_.get());
  ASSERT_TRUE(g.ok);
  for (int i = 0; i < kWarmFrames; ++i) g.Tick();
  const Count before = Now();
  for (int i = 0; i < kCountedFrames; ++i) g.Tick();
  const Count after = Now();
  EXPECT_EQ(after.news - before.news, 0) << "operator new";
  EXPECT_EQ(after.sqlite - before.sqlite, 0) << "SQLite's own heap";
  EXPECT_FALSE(g.refs.gameManager->StartGame) << "the menu was left";
}

TEST_F(StoreAllocation, BusyPlayFlushingAtEveryCrystalAllocatesNothing) {
  bench::GameScene g(5, store_.get());
  ASSERT_TRUE(g.ok);
  ASSERT_TRUE(g.StartPlay());
  for (int i = 0; i < kWarmFrames; ++i) g.DriveBusyPlay();
  const int crystals = store_->GetInt(game::SaveKeys::kCrystals);
  const Count before = Now();
  for (int i = 0; i < kCountedFrames; ++i) g.DriveBusyPlay();
  const Count after = Now();
  EXPECT_EQ(after.news - before.news, 0) << "operator new";
  EXPECT_EQ(after.sqlite - before.sqlite, 0) << "SQLite's own heap";
  EXPECT_TRUE(g.refs.gameManager->StartGame);
  EXPECT_FALSE(g.refs.gameManager->Dead);
  // The crystals were flushed to the file all along: a second connection reads them.
  EXPECT_GT(store_->GetInt(game::SaveKeys::kCrystals), crystals + 50);
  const auto reader = platform::SqliteSettingsStore::Open((folder_ / "settings.db").string());
  EXPECT_EQ(reader->GetInt(game::SaveKeys::kCrystals), store_->GetInt(game::SaveKeys::kCrystals));
}

}  // namespace
