/*
 * Drives SqliteSettingsStore through real database files: values and their kinds, flushes, killed
 * processes, damaged or foreign files, locks held by another connection, and growth of the
 * write-ahead log. Most tests write through one store, end it by reset, by leaving a block or by
 * killing a child process, and then judge what a new store on the same path reads. Raw sqlite3
 * calls prepare files the store did not make and play the other program. The shared engine::Log is
 * cleared in SetUp, because several tests count its error lines exactly.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "engine/Log.h"
#include "platform/TempDir.h"
#include "platform/common/SqliteSettingsStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Floats are compared by their bits, since == cannot tell -0.0f from 0.0f and never accepts a NaN.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

float FromBits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// A fixed seed gives the same bytes on each run, so a failing damage case can be repeated. The
// cast keeps the low eight bits of each number drawn.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(rng());
  return s;
}

// Runs body in a child process that then dies by SIGKILL, with no destructor,
// no close and no exit handler run: what is on disk is what Save put there.
void RunAndKill(const std::function<void()>& body) {
  // The store is closed by its destructor, so bodies that want a real crash call store.release()
  // to keep the unique_ptr from running it. Failed checks inside the child would be lost with it;
  // the parent has to judge the result by opening the file afterwards.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    body();
    kill(getpid(), SIGKILL);
    _exit(3);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A child that crashed for another reason, or reached _exit(3), must not pass for the intended
  // kill.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

// Runs one or more statements separated by semicolons. The ASSERT returns from this function only,
// so the calling test goes on after a failure, and the return type has to stay void.
void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
}

// path_ is the database under test. SetUp does not create it, so a test that wants a damaged,
// foreign or empty file puts it there before Open.
class SqliteSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    path_ = dir_ / "settings.db";
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  // Takes error lines only; a notice such as the one about a store in use by another program does
  // not show up here.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const engine::LogLine& line : engine::Log::All())
      if (line.error) out.push_back(line.text);
    return out;
  }

  // Files in the folder whose names start with prefix.
  std::vector<std::string> Files(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    // Directory iteration has no fixed order.
    std::sort(out.begin(), out.end());
    return out;
  }

  // The name must be the prefix, eight digits, six digits and at most one numeric suffix. A moved
  // log ends in -wal, which the pattern rejects, so each damaged database counts once.
  std::vector<std::string> BrokenFiles() const {
    std::vector<std::string> out;
    for (const std::string& name : Files("settings.db.broken-"))
      if (std::regex_match(name, std::regex(R"(settings\.db\.broken-\d{8}-\d{6}(-\d+)?)")))
        out.push_back(name);
    return out;
  }

  // The bytes of a sound store of many pages, built by the store itself.
  std::string RealDatabase() {
    // 300 values of 200 characters are 60000 bytes, which spreads the table and its key index over
    // many pages. The inner block closes the store before the file is read, because SQLite folds
    // the log into the main file when the last connection closes; read earlier, the bytes could
    // lack the newest pages.
    TempDir other;
    std::string path = other / "real.db";
    {
      auto store = SqliteSettingsStore::Open(path);
      for (int i = 0; i < 300; ++i)
        store->SetString("Key" + std::to_string(i), std::string(200, 'a' + i % 26));
      store->Save();
    }
    return ReadTestFile(path);
  }

  TempDir dir_;
  std::string path_;
};

// The defaults 42 and "def" are not among the stored values, so a lost key cannot pass for a
// stored one. 1e-38f lies below the smallest normal float, and the NaN carries low bits that a
// detour through text would drop.
TEST_F(SqliteSettingsStoreTest, EveryKindReadsBackExactlyBeforeAndAfterReopen) {
  const std::pair<const char*, int32_t> ints[] = {{"Zero", 0},
                                                  {"Neg", -1},
                                                  {"Min", std::numeric_limits<int32_t>::min()},
                                                  {"Max", std::numeric_limits<int32_t>::max()}};
  const std::pair<const char*, float> floats[] = {{"Tenth", 0.1f},
                                                  {"NegZero", -0.0f},
                                                  {"Subnormal", 1e-38f},
                                                  {"Huge", std::numeric_limits<float>::max()},
                                                  {"Inf", -std::numeric_limits<float>::infinity()},
                                                  {"NaNPayload", FromBits(0x7fc12345u)},
                                                  {"BestDistance", 1234.5678f}};
  const std::pair<const char*, std::string> strings[] = {
      {"Empty", ""},
      {"Quotes", R"(it's "quoted" \ back)"},
      {"Unicode", "Ünïcødé ✈ 紙飛行機 🛩"},
      {"Nul", std::string("a\0b", 3)},
      {"Sql", "'); DROP TABLE settings; --"},
      {"LastSavedTime", "1766425501.123456"}};

  // Run three times: on values not yet saved, after Save, and after a reopen, so memory and file
  // have to give the same answers. The size check of 4 + 7 + 6 = 17 keys catches extra rows.
  auto check = [&](const SqliteSettingsStore& store, const char* when) {
    SCOPED_TRACE(when);
    for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, 42), value) << key;
    for (const auto& [key, value] : floats)
      EXPECT_EQ(Bits(store.GetFloat(key, 42)), Bits(value)) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(store.GetString(key, "def"), value) << key;
    EXPECT_EQ(store.Snapshot().size(), std::size(ints) + std::size(floats) + std::size(strings));
  };

  auto store = SqliteSettingsStore::Open(path_);
  ASSERT_TRUE(store->Persistent());
  for (const auto& [key, value] : ints) store->SetInt(key, value);
  for (const auto& [key, value] : floats) store->SetFloat(key, value);
  for (const auto& [key, value] : strings) store->SetString(key, value);
  check(*store, "unsaved");
  store->Save();
  check(*store, "saved");
  // Closes the first store before the next Open. In a plain assignment the right side runs first,
  // so both stores would be open at once.
  store.reset();

  store = SqliteSettingsStore::Open(path_);
  check(*store, "reopened");
  EXPECT_TRUE(Errors().empty());
}

// The key goes from int to string to float. The string is not saved explicitly, so reset has to
// write it over the int row already in the file.
TEST_F(SqliteSettingsStoreTest, OverwriteChangesKindAndOtherKindsReadAsDefault) {
  auto store = SqliteSettingsStore::Open(path_);
  store->SetInt("Key", 5);
  store->Save();
  store->SetString("Key", "five");
  EXPECT_EQ(store->GetInt("Key", -7), -7);
  EXPECT_EQ(store->GetString("Key"), "five");
  store.reset();

  store = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(store->GetInt("Key", -7), -7);
  EXPECT_EQ(store->GetFloat("Key", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("Key"), "five");
  store->SetFloat("Key", 0.5f);
  EXPECT_EQ(store->GetString("Key", "none"), "none");
  EXPECT_EQ(store->GetFloat("Key"), 0.5f);
  // The float has not been saved yet, and still Snapshot shows one entry for the key and not the
  // string from the file.
  EXPECT_EQ(store->Snapshot(), (std::map<std::string, engine::SettingValue>{{"Key", 0.5f}}));
}

TEST_F(SqliteSettingsStoreTest, MissingKeyReadsAsTheGivenDefault) {
  auto store = SqliteSettingsStore::Open(path_);
  EXPECT_FALSE(store->HasKey("Crystals"));
  EXPECT_EQ(store->GetInt("Crystals", 13), 13);
  EXPECT_EQ(store->GetFloat("maxValue", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("LastSavedTime", "never"), "never");
}

// Three rounds of write, Save and kill, each followed by a check in the parent. The checks sit in
// blocks of their own so that the parent has closed its store before the next fork; an SQLite
// connection must not be carried into a child process.
TEST_F(SqliteSettingsStoreTest, SaveIsDurableWhenTheProcessIsKilledRightAfter) {
  RunAndKill([&] {
    auto store = SqliteSettingsStore::Open(path_);
    store->SetInt("Crystals", 250);
    store->SetInt("Doomed", 1);
    store->SetFloat("maxValue", 0.1f);
    store->SetString("LastSavedTime", "1766425501.5");
    store->Save();
    store.release();  // never closed
  });
  {
    auto store = SqliteSettingsStore::Open(path_);
    EXPECT_EQ(store->GetInt("Crystals"), 250);
    EXPECT_EQ(Bits(store->GetFloat("maxValue")), Bits(0.1f));
    EXPECT_EQ(store->GetString("LastSavedTime"), "1766425501.5");
  }

  // Deletions are flushed the same way: one key, then everything.
  RunAndKill([&] {
    auto store = SqliteSettingsStore::Open(path_);
    store->DeleteKey("Doomed");
    store->SetInt("Crystals", 251);
    store->Save();
    store.release();
  });
  {
    auto store = SqliteSettingsStore::Open(path_);
    EXPECT_FALSE(store->HasKey("Doomed"));
    EXPECT_EQ(store->GetInt("Crystals"), 251);
    // Crystals, maxValue and LastSavedTime are left of the four keys from the first round.
    EXPECT_EQ(store->Snapshot().size(), 3u);
  }

  RunAndKill([&] {
    auto store = SqliteSettingsStore::Open(path_);
    // Erasing and the new key go out in one flush, so the order matters: if the rows were erased
    // after the write, Stage would be lost too.
    store->DeleteAll();
    store->SetInt("Stage", 4);
    store->Save();
    store.release();
  });
  auto store = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(store->Snapshot(), (std::map<std::string, engine::SettingValue>{{"Stage", 4}}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SqliteSettingsStoreTest, HasKeyDeleteKeyAndDeleteAllSeeUnsavedWritesAndPersist) {
  auto store = SqliteSettingsStore::Open(path_);
  store->SetInt("A", 1);
  store->SetInt("B", 2);
  store->SetInt("C", 3);
  store->Save();

  store->DeleteKey("A");
  // Deleting a key that does not exist must neither fail nor disturb the pending deletion of A.
  store->DeleteKey("NeverThere");
  EXPECT_FALSE(store->HasKey("A"));
  EXPECT_TRUE(store->HasKey("B"));
  store->Save();
  store.reset();
  store = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(store->Snapshot(), (std::map<std::string, engine::SettingValue>{{"B", 2}, {"C", 3}}));

  // Erase everything, then write again before the flush: only the new key is left.
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("B"));
  // C is in the file as 3 and is also part of the pending erase, so the later write has to win
  // over it. Deleting B again after DeleteAll must not bring anything back.
  store->SetInt("C", 30);
  store->DeleteKey("B");
  EXPECT_EQ(store->Snapshot(), (std::map<std::string, engine::SettingValue>{{"C", 30}}));
  store->Save();
  store.reset();
  store = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(store->Snapshot(), (std::map<std::string, engine::SettingValue>{{"C", 30}}));
}

TEST_F(SqliteSettingsStoreTest, ACleanCloseKeepsWritesThatWereNeverFlushed) {
  // "RandomTierCounter" and the SaveProgress writers do not flush themselves.
  SqliteSettingsStore::Open(path_)->SetInt("RandomTierCounter", 2);
  // The store above is a temporary, closed at the end of its statement, so the value can only have
  // been written by the destructor.
  EXPECT_EQ(SqliteSettingsStore::Open(path_)->GetInt("RandomTierCounter"), 2);
}

// One kind of unusable file; name becomes part of the gtest test name and may therefore hold only
// letters and digits.
struct DamagedCase {
  const char* name;
  // The bytes of the damaged file, given a sound database to start from.
  std::function<std::string(const std::string& real)> make;
};

class SqliteSettingsStoreDamagedTest : public SqliteSettingsStoreTest,
                                       public ::testing::WithParamInterface<DamagedCase> {};

// Follows each case through the whole recovery: the file is moved aside unchanged, one error line
// reports it, an empty store takes over the path, and that store survives a reopen without being
// judged damaged itself.
TEST_P(SqliteSettingsStoreDamagedTest, IsMovedAsideLoggedAndReplacedByAnEmptyStore) {
  std::string real = RealDatabase();
  // More than four pages of 4096 bytes, so the truncating and overwriting cases have something to
  // destroy.
  ASSERT_GT(real.size(), 16384u);
  const std::string damaged = GetParam().make(real);
  WriteTestFile(path_, damaged);

  auto store = SqliteSettingsStore::Open(path_);
  ASSERT_TRUE(store->Persistent());
  EXPECT_TRUE(store->Snapshot().empty());

  std::vector<std::string> broken = BrokenFiles();
  ASSERT_EQ(broken.size(), 1u);
  // A plain comparison inside EXPECT_TRUE keeps a failure from printing the binary content of both
  // files.
  EXPECT_TRUE(ReadTestFile(dir_ / broken[0]) == damaged) << "the damaged file was changed";
  std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  // The space matters: the name of the moved file also starts with path_, but a dot follows there,
  // so this match proves that the original path is named as well.
  EXPECT_NE(errors[0].find(path_ + " "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(dir_ / broken[0]), std::string::npos) << errors[0];

  // The fresh file is a working store.
  store->SetInt("Crystals", 9);
  store->Save();
  store.reset();
  engine::Log::Clear();
  store = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(store->GetInt("Crystals"), 9);
  EXPECT_TRUE(Errors().empty());
  // Still one: the second Open accepted the replacement file.
  EXPECT_EQ(BrokenFiles().size(), 1u);
}

// Builds a database in a folder of its own and returns its bytes, so a case can place it at path_
// like any other file. It is closed before reading, when the transactions are complete in the main
// file.
std::string ForeignDatabase(const char* sql =
                                "CREATE TABLE settings(name TEXT, data BLOB);"
                                "INSERT INTO settings VALUES('x', 1);") {
  TempDir dir;
  std::string path = dir / "foreign.db";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  Exec(db, sql);
  sqlite3_close(db);
  return ReadTestFile(path);
}

// Settings tables that read like ours but would lose writes: each holds a
// switch that is on, which the store must not carry over.
constexpr const char* kNoPrimaryKey =
    "CREATE TABLE settings(key TEXT NOT NULL, kind INTEGER NOT NULL, value);"
    "INSERT INTO settings VALUES('AudioStatus', 0, 1);";
// The owner column has no default, so an insert of just key, kind and value would break its NOT
// NULL rule although reading works.
constexpr const char* kExtraRequiredColumn =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value,"
    " owner TEXT NOT NULL);"
    "INSERT INTO settings VALUES('AudioStatus', 0, 1, 'me');";
// Selecting from the view works like selecting from a table, but SQLite refuses to insert into a
// view that has no INSTEAD OF trigger.
constexpr const char* kView =
    "CREATE TABLE real(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
    "INSERT INTO real VALUES('AudioStatus', 0, 1);"
    "CREATE VIEW settings AS SELECT key, kind, value FROM real;";
// RAISE(IGNORE) drops the row and reports no error, so a save would look successful while nothing
// was stored.
constexpr const char* kSwallowingTrigger =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
    "INSERT INTO settings VALUES('AudioStatus', 0, 1);"
    "CREATE TRIGGER keep BEFORE INSERT ON settings BEGIN SELECT RAISE(IGNORE); END;";

// Cases that need a sound database cut or overwrite the one passed in; the others ignore it and
// make their own bytes. The last lambda turns the case name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteSettingsStoreDamagedTest,
    ::testing::Values(
        DamagedCase{"RandomBytes", [](const std::string&) { return RandomBytes(4096, 1); }},
        DamagedCase{"TextFile",
                    [](const std::string&) {
                      return std::string("Crystals=250\nStage=4\nnot a database at all\n");
                    }},
        DamagedCase{"TruncatedDatabase",
                    [](const std::string& real) { return real.substr(0, real.size() / 2); }},
        DamagedCase{"TruncatedInsideTheHeader",
                    [](const std::string& real) { return real.substr(0, 60); }},
        DamagedCase{"IndexPageOverwrittenWithGarbage",
                    [](const std::string& real) {
                      // Reading every row never visits the key index, so only a
                      // full check finds this before a later write trips on it.
                      size_t pageSize = size_t(uint8_t(real[16])) << 8 | uint8_t(real[17]);
                      std::string damaged = real;
                      // The page size is stored big-endian at offset 16, so the bytes 0x10 0x00
                      // give 4096. The search starts at the second page because the first one
                      // begins with the file header, where the page type is not the first byte.
                      for (size_t at = pageSize; at + pageSize <= real.size(); at += pageSize) {
                        if (real[at] == 0x0a) {  // an index leaf page
                          // Replaces exactly one page by the same number of bytes, so the file
                          // length and the other pages stay as they were.
                          damaged.replace(at, pageSize, RandomBytes(pageSize, 2));
                          break;
                        }
                      }
                      EXPECT_NE(damaged, real) << "no index page found";
                      return damaged;
                    }},
        DamagedCase{"MagicThenGarbage",
                    [](const std::string&) {
                      // The length 16 includes the NUL that belongs to the magic string. The start
                      // is right and the rest is noise, so checking the magic alone would accept
                      // this file.
                      return std::string("SQLite format 3\0", 16) + RandomBytes(4000, 3);
                    }},
        DamagedCase{"AnotherAppsDatabase", [](const std::string&) { return ForeignDatabase(); }},
        DamagedCase{"NoPrimaryKey",
                    [](const std::string&) { return ForeignDatabase(kNoPrimaryKey); }},
        DamagedCase{"ExtraRequiredColumn",
                    [](const std::string&) { return ForeignDatabase(kExtraRequiredColumn); }},
        DamagedCase{"AView", [](const std::string&) { return ForeignDatabase(kView); }},
        DamagedCase{"ATriggerThatSwallowsWrites",
                    [](const std::string&) { return ForeignDatabase(kSwallowingTrigger); }}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite takes a file of zero bytes for a new database, so nothing is moved and no error is
// logged. The value is then written by the close, without a Save.
TEST_F(SqliteSettingsStoreTest, AnEmptyFileIsAnEmptyStoreNotADamagedOne) {
  WriteTestFile(path_, "");
  auto store = SqliteSettingsStore::Open(path_);
  EXPECT_TRUE(store->Persistent());
  EXPECT_TRUE(store->Snapshot().empty());
  EXPECT_TRUE(BrokenFiles().empty());
  EXPECT_TRUE(Errors().empty());
  store->SetInt("Stage", 1);
  store.reset();
  EXPECT_EQ(SqliteSettingsStore::Open(path_)->GetInt("Stage"), 1);
}

// The names carry a time down to the second, so two files moved in quick succession need the extra
// number to stay apart. If the second file took the first one's name, one content would be missing
// from the set.
TEST_F(SqliteSettingsStoreTest, EveryDamagedFileIsKeptEvenWithinTheSameSecond) {
  WriteTestFile(path_, "first broken file");
  SqliteSettingsStore::Open(path_).reset();
  WriteTestFile(path_, "second broken file");
  SqliteSettingsStore::Open(path_).reset();

  std::vector<std::string> broken = BrokenFiles();
  ASSERT_EQ(broken.size(), 2u);
  std::set<std::string> contents{ReadTestFile(dir_ / broken[0]), ReadTestFile(dir_ / broken[1])};
  EXPECT_EQ(contents, (std::set<std::string>{"first broken file", "second broken file"}));
}

TEST_F(SqliteSettingsStoreTest, TheWriteAheadLogOfADamagedFileGoesWithIt) {
  // A killed process leaves its last commits in the -wal file beside the store;
  // then pages that only the main file holds go bad.
  WriteTestFile(path_, RealDatabase());
  RunAndKill([&] {
    auto store = SqliteSettingsStore::Open(path_);
    store->SetInt("Key0", 1);
    store->Save();
    store.release();
  });
  // The test depends on the log having survived the kill; without it there would be nothing to
  // move.
  ASSERT_TRUE(fs::exists(path_ + "-wal"));
  const std::string wal = ReadTestFile(path_ + "-wal");
  std::string main = ReadTestFile(path_);
  // Overwrites 16384 bytes from offset 16384, which is pages five to eight at 4096 bytes each. The
  // length stays the same.
  main.replace(4 * 4096, 4 * 4096, RandomBytes(4 * 4096, 4));
  WriteTestFile(path_, main);

  auto store = SqliteSettingsStore::Open(path_);
  ASSERT_TRUE(store->Persistent());
  std::vector<std::string> broken = BrokenFiles();
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_TRUE(ReadTestFile(dir_ / broken[0]) == main) << "the damaged file was changed";
  // SQLite looks for the log under the database name plus -wal, so the moved pair still belongs
  // together under the new name.
  EXPECT_TRUE(ReadTestFile(dir_ / (broken[0] + "-wal")) == wal) << "the log was not moved with it";
  // Replayed into the fresh file, the old log would bring back old pages or corrupt it.
  EXPECT_TRUE(store->Snapshot().empty());
  store->SetInt("New", 1);
  store.reset();
  engine::Log::Clear();
  store = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(store->Snapshot(), (std::map<std::string, engine::SettingValue>{{"New", 1}}));
  EXPECT_TRUE(Errors().empty());
}

// A lock is not damage: the file must stay in place, and the store answers from memory with
// Persistent() false. The other connection holds an exclusive transaction with an uncommitted 78.
TEST_F(SqliteSettingsStoreTest, ALockedStoreIsLeftAloneAndKeptInMemory) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  Exec(other,
       "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
       "INSERT INTO settings VALUES('Crystals', 0, 77);"
       "BEGIN EXCLUSIVE; UPDATE settings SET value = 78;");

  auto store = SqliteSettingsStore::Open(path_);
  EXPECT_FALSE(store->Persistent());
  EXPECT_TRUE(BrokenFiles().empty());
  std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path_), std::string::npos) << errors[0];
  store->SetInt("Stage", 2);  // works, in memory
  store->Save();
  EXPECT_EQ(store->GetInt("Stage"), 2);
  // The memory store is closed while the lock is still held, so its Stage value has no way into
  // the file.
  store.reset();

  Exec(other, "ROLLBACK;");
  sqlite3_close(other);
  store = SqliteSettingsStore::Open(path_);
  EXPECT_TRUE(store->Persistent());
  // The rollback undid the 78, and Stage is missing because it lived only in the memory store.
  EXPECT_EQ(store->Snapshot(), (std::map<std::string, engine::SettingValue>{{"Crystals", 77}}));
}

// Carries the replacement of a foreign table through to the value itself: the table says
// AudioStatus is 1, the user sets 0, and 0 must come back. The default -1 would show a lost write.
TEST_F(SqliteSettingsStoreTest, ASwitchTurnedOffInAForeignTableStaysOff) {
  WriteTestFile(path_, ForeignDatabase(kNoPrimaryKey));
  {
    auto store = SqliteSettingsStore::Open(path_);
    store->SetInt("AudioStatus", 0);
    store->Save();
  }
  auto store = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(store->GetInt("AudioStatus", -1), 0);
}

TEST_F(SqliteSettingsStoreTest, OurOwnLayoutIsNotForeign) {
  // A file made by the store itself, and one whose table was made by hand in
  // the same layout but other spelling, both open as they are.
  {
    auto store = SqliteSettingsStore::Open(path_);
    store->SetInt("Stage", 4);
  }
  auto store = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(store->GetInt("Stage"), 4);
  store.reset();
  // This table differs from the one used elsewhere in letter case, spacing and the order of NOT
  // NULL and PRIMARY KEY, so the layout cannot be compared as plain text.
  const std::string other = dir_ / "other.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  Exec(db,
       "create table settings (key text not null primary key, kind integer not null, value);"
       "insert into settings values('Stage', 0, 7);");
  sqlite3_close(db);
  store = SqliteSettingsStore::Open(other);
  EXPECT_EQ(store->GetInt("Stage"), 7);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(BrokenFiles().empty());
}

// A held lock must cost the caller almost no time and no data. BEGIN IMMEDIATE takes the write
// lock at once, and the store was opened before that, so it is persistent and meets the lock only
// when it flushes.
TEST_F(SqliteSettingsStoreTest, AFlushIntoAStoreLockedElsewhereNeitherWaitsNorLosesTheWrite) {
  auto store = SqliteSettingsStore::Open(path_);
  ASSERT_TRUE(store->Persistent());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  Exec(other, "BEGIN IMMEDIATE; INSERT INTO settings VALUES('Other', 0, 1);");

  using Clock = std::chrono::steady_clock;
  // Keeps the slowest single flush, not the sum, since one long wait is enough to stall a frame.
  auto longest = Clock::duration::zero();
  for (int i = 0; i < 3; ++i) {
    // A new value on each round, 10, 11 and 12, gives every Save something to write and makes the
    // latest pending value the one that counts.
    store->SetInt("Crystals", 10 + i);
    const auto start = Clock::now();
    store->Save();
    longest = std::max(longest, Clock::now() - start);
  }
  // A frame is 16 ms; the busy wait used to be a full second per flush.
  EXPECT_LT(longest, std::chrono::milliseconds(50))
      << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
  size_t said = 0;
  for (const engine::LogLine& line : engine::Log::All())
    if (line.text.find("in use by another program") != std::string::npos) ++said;
  EXPECT_EQ(said, 1u);  // once, not at every flush
  // The notice about the lock is not logged as an error, because the write is kept and not lost.
  EXPECT_TRUE(Errors().empty());

  Exec(other, "COMMIT;");
  store->Save();  // the kept write goes out with the next flush
  {
    // Asks through the other connection, so the 12 is proved to be in the file and not just in the
    // memory of the store. The statement is finalized before sqlite3_close, which refuses to close
    // a connection with open statements.
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM settings WHERE key = 'Crystals'", -1,
                                 &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 12);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(other);
  store.reset();
  store = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(store->GetInt("Crystals"), 12);
  EXPECT_EQ(store->GetInt("Other"), 1);
}

// During play a flush gives up at once on a lock, but at close there is no later flush to retry
// it, so the destructor has to wait. The lock is released after 100 ms, while reset is running.
TEST_F(SqliteSettingsStoreTest, TheLastFlushAtCloseWaitsForAShortLock) {
  auto store = SqliteSettingsStore::Open(path_);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  Exec(other, "BEGIN IMMEDIATE;");
  store->SetInt("Stage", 3);
  store->Save();  // busy: kept
  // The other program lets go while the store closes.
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  });
  store.reset();
  // The thread uses the connection, so it must have finished before sqlite3_close; a std::thread
  // destroyed without join would also end the program.
  release.join();
  sqlite3_close(other);
  store = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(store->GetInt("Stage"), 3);
}

// The parent of the path is a regular file, so no database can be created there. The store reports
// this with one error line, and the plain file must keep its content.
TEST_F(SqliteSettingsStoreTest, APathThatCannotHoldAFileGivesAWorkingMemoryStore) {
  WriteTestFile(dir_ / "plain-file", "x");
  const std::string path = dir_ / "plain-file/settings.db";
  auto store = SqliteSettingsStore::Open(path);
  EXPECT_FALSE(store->Persistent());
  std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];

  store->SetFloat("maxValue", 3.5f);
  store->Save();
  EXPECT_EQ(store->GetFloat("maxValue"), 3.5f);
  EXPECT_EQ(ReadTestFile(dir_ / "plain-file"), "x");
}

// The table layout is right, so the file stays and just the bad rows are left out: a kind of 7, a
// text stored as int, and 5000000000, which is past the int limit of 2147483647. One line reports
// all three.
TEST_F(SqliteSettingsStoreTest, RowsItCannotReadAreSkippedWithAnErrorLine) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  Exec(db,
       "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
       "INSERT INTO settings VALUES('Good', 0, 5), ('UnknownKind', 7, 1),"
       " ('IntAsText', 0, 'five'), ('TooBig', 0, 5000000000), ('Text', 2, 'ok');");
  sqlite3_close(db);

  auto store = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(store->Snapshot(), (std::map<std::string, engine::SettingValue>{
                                   {"Good", 5}, {"Text", std::string("ok")}}));
  std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("3"), std::string::npos) << errors[0];
  EXPECT_TRUE(BrokenFiles().empty());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The log is folded into the file off the main loop: thousands of flushes of
// a big value (far past SQLite's own checkpoint point of a thousand pages),
// paced like a player's, leave the log file small, and every flush reads
// back, reopened or killed.
TEST_F(SqliteSettingsStoreTest, ManyFlushesKeepTheWriteAheadLogSmallAndEveryValue) {
  constexpr int kFlushes = 3000;
  // 3000 characters fill most of a 4096-byte page, so 3000 flushes would add up to about 12 MB of
  // log.
  const std::string big(3000, 'x');  // about a page of log per flush
  {
    auto store = SqliteSettingsStore::Open(path_);
    for (int i = 0; i < kFlushes; ++i) {
      // The number at the end makes each value new, so each Save has something to write.
      store->SetString("Big", big + std::to_string(i));
      store->SetInt("Crystals", i);
      store->Save();
      // Flushes come with the crystals, a few a second at most: the log is
      // folded in between them, and the next flush starts it afresh.
      if (i % 100 == 99) std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // The checkpoints run behind the flushes; give the last one its time.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Measured while the store is still open, because closing the last connection folds in the log
    // and removes it, which would hide its size. The bound of 2000 pages is 8192000 bytes.
    const auto wal = fs::file_size(path_ + "-wal");
    // Without any checkpoint the log would hold every flush: 3000 pages and more.
    EXPECT_LT(wal, 2000u * 4096u) << "the log was never folded in";
    EXPECT_EQ(store->GetInt("Crystals"), kFlushes - 1);
  }
  auto again = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(again->GetInt("Crystals"), kFlushes - 1);
  EXPECT_EQ(again->GetString("Big"), big + std::to_string(kFlushes - 1));
  EXPECT_TRUE(Errors().empty());
  again.reset();  // no checkpoint thread in this process while it forks

  // Killed mid-stream: what the last flush wrote is there.
  RunAndKill([&] {
    auto store = SqliteSettingsStore::Open(path_);
    // No pauses here, so the kill comes while checkpoints may still be behind. The last round has
    // i = 699, hence the 10699 expected below.
    for (int i = 0; i < 700; ++i) {
      store->SetInt("Crystals", 10000 + i);
      store->SetString("Big", big + std::to_string(i));
      store->Save();
    }
    store.release();  // never closed: the thread dies with the process
  });
  // The reopen has to combine the main file with whatever the killed process left in the log.
  auto killed = SqliteSettingsStore::Open(path_);
  EXPECT_EQ(killed->GetInt("Crystals"), 10699);
}

}  // namespace
}  // namespace platform
