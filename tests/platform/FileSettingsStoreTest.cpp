/*
 * Runs FileSettingsStore against a real file in a temporary folder and checks what a second store
 * on the same path reads back. The usual path is Open, some Set or Delete calls, Save or
 * destruction, then Open again; inner blocks end the first store so that its last save lands
 * before the reopen. Errors are observed through engine::Log, which the whole process shares and
 * which is therefore cleared before each test. A damaged file is recognised by the
 * settings.txt.broken- name it gets when the store moves it aside.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/Log.h"
#include "platform/TempDir.h"
#include "platform/common/FileSettingsStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Comparing bits shows what float comparison hides: -0.0f == 0.0f holds although the bits are
// 0x80000000 and 0, and a NaN never equals itself. memcpy is used because reading a float through
// a uint32_t pointer is undefined behaviour.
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

// Files in the folder whose name starts with prefix.
std::vector<std::string> FilesStartingWith(const TempDir& dir, const std::string& prefix) {
  std::vector<std::string> out;
  // rfind with position 0 can match only at the start of the name. The iterator promises no order,
  // so callers must not depend on which name comes first.
  for (const auto& e : fs::directory_iterator(dir.Path()))
    if (e.path().filename().string().rfind(prefix, 0) == 0)
      out.push_back(e.path().filename().string());
  return out;
}

// gtest builds a new fixture for each test, so no test sees another's folder. Stores are locals of
// the test body, so they are destroyed, final save included, before dir_ is.
class FileSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  // The echo switch belongs to the process, so leaving it off would carry over into later tests of
  // the same binary.
  void TearDown() override { engine::Log::SetEcho(true); }
  std::string StorePath() const { return dir_ / "settings.txt"; }

  TempDir dir_;
};

TEST_F(FileSettingsStoreTest, ValuesReadBackExactlyAfterReopening) {
  // The explicit length of 28 bytes keeps the part after the embedded NUL; built from the literal
  // alone, the string would end after 24 bytes.
  const std::string awkwardKey("key with spaces\nnew line\0nul", 28);
  const std::string awkwardValue("line one\nline two \xE2\x9C\x93\0end", 25);
  const std::string big(100000, 'x');
  const uint32_t nanBits = 0x7fc00123;  // a NaN with a payload
  {
    auto store = FileSettingsStore::Open(StorePath());
    // The literal 2147483648 does not fit an int, so the lowest int is spelled as -2147483647 - 1.
    store->SetInt("Int", -2147483647 - 1);
    store->SetInt("Max", 2147483647);
    store->SetFloat("Pi", 3.14159274f);
    store->SetFloat("NegZero", -0.0f);
    store->SetFloat("Inf", std::numeric_limits<float>::infinity());
    store->SetFloat("NaN", FromBits(nanBits));
    // The smallest subnormal has the bits 0x00000001, so rounding in a text form or flushing to
    // zero would lose it.
    store->SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
    store->SetString(awkwardKey, awkwardValue);
    store->SetString("Empty", "");
    store->SetString("", "empty key");
    store->SetString("Big", big);
    store->Save();
  }
  auto store = FileSettingsStore::Open(StorePath());
  EXPECT_EQ(store->GetInt("Int"), -2147483647 - 1);
  EXPECT_EQ(store->GetInt("Max"), 2147483647);
  EXPECT_EQ(Bits(store->GetFloat("Pi")), Bits(3.14159274f));
  EXPECT_EQ(Bits(store->GetFloat("NegZero")), Bits(-0.0f));
  EXPECT_EQ(Bits(store->GetFloat("Inf")), Bits(std::numeric_limits<float>::infinity()));
  EXPECT_EQ(Bits(store->GetFloat("NaN")), nanBits);
  EXPECT_EQ(Bits(store->GetFloat("Tiny")), Bits(std::numeric_limits<float>::denorm_min()));
  EXPECT_EQ(store->GetString(awkwardKey), awkwardValue);
  // HasKey and the unused default together tell a stored empty string from a missing key.
  EXPECT_TRUE(store->HasKey("Empty"));
  EXPECT_EQ(store->GetString("Empty", "default"), "");
  EXPECT_EQ(store->GetString(""), "empty key");
  EXPECT_EQ(store->GetString("Big"), big);
  // Two int, five float and four string keys: line breaks inside a key or value must neither add
  // nor lose an entry.
  EXPECT_EQ(store->Snapshot().size(), 11u);
  EXPECT_FALSE(engine::Log::HasErrors());
}

// A setter replaces the entry whatever its kind was, and a getter of another kind answers with the
// caller's default instead of converting. The reopen shows that the old int did not stay in the
// file beside the string.
TEST_F(FileSettingsStoreTest, AKeyHoldsOneKindAndOtherKindsReadAsTheDefault) {
  auto store = FileSettingsStore::Open(StorePath());
  store->SetInt("K", 7);
  EXPECT_EQ(store->GetFloat("K", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("K", "d"), "d");
  store->SetString("K", "now a string");
  EXPECT_EQ(store->GetInt("K", -1), -1);
  store->Save();
  auto again = FileSettingsStore::Open(StorePath());
  EXPECT_EQ(again->GetString("K"), "now a string");
  EXPECT_EQ(again->GetInt("K", -1), -1);
  EXPECT_EQ(again->GetInt("Missing", 42), 42);
}

TEST_F(FileSettingsStoreTest, NothingReachesTheFileBeforeSaveAndTheDestructorSaves) {
  {
    auto store = FileSettingsStore::Open(StorePath());
    store->SetInt("A", 1);
    EXPECT_FALSE(fs::exists(StorePath()));
    // This second store is a temporary that ends with the statement. It has no changes, so closing
    // it does not create the file either.
    EXPECT_EQ(FileSettingsStore::Open(StorePath())->HasKey("A"), false);
  }
  EXPECT_EQ(FileSettingsStore::Open(StorePath())->GetInt("A"), 1);
}

// The first Save puts both keys in the file, so the second one has to take an entry out again
// rather than just never write it.
TEST_F(FileSettingsStoreTest, DeletionsPersist) {
  {
    auto store = FileSettingsStore::Open(StorePath());
    store->SetInt("Keep", 1);
    store->SetInt("Drop", 2);
    store->Save();
    store->DeleteKey("Drop");
    store->Save();
  }
  auto store = FileSettingsStore::Open(StorePath());
  EXPECT_TRUE(store->HasKey("Keep"));
  EXPECT_FALSE(store->HasKey("Drop"));
  store->DeleteAll();
  store->Save();
  EXPECT_TRUE(FileSettingsStore::Open(StorePath())->Snapshot().empty());
}

// The web build copies storage to IndexedDB after each write, so a flush with
// nothing new must not cost one.
TEST_F(FileSettingsStoreTest, TheWrittenHookRunsOnlyWhenAFlushWroteTheFile) {
  // The count moves 0, 1, 2: a Save without changes leaves it at 0, the first value makes it 1,
  // and setting an equal value or deleting a missing key does not count as a change. Only the new
  // value 2 brings the next write.
  auto store = FileSettingsStore::Open(StorePath());
  int written = 0;
  store->SetOnWritten([&written] { ++written; });
  store->Save();
  EXPECT_EQ(written, 0);
  store->SetInt("A", 1);
  store->Save();
  store->Save();
  EXPECT_EQ(written, 1);
  store->SetInt("A", 1);  // the same value again
  store->DeleteKey("Missing");
  store->Save();
  EXPECT_EQ(written, 1);
  store->SetInt("A", 2);
  store->Save();
  EXPECT_EQ(written, 2);
}

TEST_F(FileSettingsStoreTest, DamagedFilesAreMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string magic = "skyfold-settings 1\n";
  // Each text breaks one rule of the format. 2147483648 is one past the largest int, 3f80 has four
  // hex digits where a float needs eight, "50 short" promises 50 bytes and brings five, and "2
  // abX" has an X where the line must end. An empty file counts as damaged here, unlike in the
  // SQLite store.
  const Case cases[] = {
      {"empty file", ""},
      {"foreign text", "hello world\n"},
      {"another version", "skyfold-settings 2\n"},
      {"truncated entry", magic + "i 3 Key 1"},
      {"unknown kind", magic + "x 3 Key 1\n"},
      {"key longer than the file", magic + "i 99999999999 Key 1\n"},
      {"key length overflows", magic + "i 99999999999999999999999 K 1\n"},
      {"int out of range", magic + "i 3 Key 2147483648\n"},
      {"int with junk", magic + "i 3 Key 12abc\n"},
      {"float too short", magic + "f 3 Key 3f80\n"},
      {"float not hex", magic + "f 3 Key 3f80zz00\n"},
      {"string longer than the file", magic + "s 3 Key 50 short\n"},
      {"negative length", magic + "s 3 Key -1 x\n"},
      {"missing line end", magic + "s 3 Key 2 abX"},
      {"duplicate key", magic + "i 3 Key 1\ni 3 Key 2\n"},
      {"binary noise", std::string("\x00\xff\x10skyfold", 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The prefix also matches the settings.txt.broken- copies, so the count of one below holds for
    // each case. The names were collected into a vector first, so removing files does not disturb
    // a running directory iteration.
    for (const auto& f : FilesStartingWith(dir_, "settings.txt")) fs::remove(dir_ / f);
    engine::Log::Clear();
    WriteTestFile(StorePath(), c.text);

    auto store = FileSettingsStore::Open(StorePath());
    EXPECT_TRUE(store->Snapshot().empty());
    EXPECT_TRUE(engine::Log::HasErrors());
    const auto broken = FilesStartingWith(dir_, "settings.txt.broken-");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(ReadTestFile(dir_ / broken[0]), c.text) << "the damaged file is kept as found";
    // The damaged file was renamed, not copied, and the new store has not written anything yet.
    EXPECT_FALSE(fs::exists(StorePath()));

    // The fresh store works and replaces the damaged one for good.
    store->SetInt("After", 5);
    store->Save();
    EXPECT_EQ(FileSettingsStore::Open(StorePath())->GetInt("After"), 5);
  }
}

// Works on text alone, without a file. Lengths come before keys and strings, which is why "b c"
// may hold a space and the three bytes of "e\nf" may hold a line break. 0.25f is written as its
// bits, 3e800000.
TEST_F(FileSettingsStoreTest, ATextItWroteItselfParses) {
  FileSettingsStore::Values values{{"a", int32_t(-3)}, {"b c", 0.25f}, {"d", std::string("e\nf")}};
  std::string text;
  FileSettingsStore::Serialize(values, text);
  EXPECT_EQ(text,
            "skyfold-settings 1\n"
            "i 1 a -3\n"
            "f 3 b c 3e800000\n"
            "s 1 d 3 e\nf\n");
  std::string why;
  auto parsed = FileSettingsStore::Parse(text, why);
  ASSERT_TRUE(parsed) << why;
  EXPECT_EQ(*parsed, values);
}

// What the store writes, its reader reads: a write that would take the file
// past the reader's limit is refused, and the next start finds every crystal.
TEST_F(FileSettingsStoreTest, AWriteTheReaderCouldNotTakeBackIsRefused) {
  // fill is a plain function pointer, so the lambdas below must stay without captures.
  struct Case {
    const char* what;
    void (*fill)(FileSettingsStore&);
  };
  const Case cases[] = {
      {"a 9 MiB string", [](FileSettingsStore& s) { s.SetString("Note", std::string(size_t(9) << 20, 'x')); }},
      {"a string just past the limit",
       [](FileSettingsStore& s) { s.SetString("Note", std::string(FileSettingsStore::kMaxFileSize - 40, 'x')); }},
      {"enough keys",
       [](FileSettingsStore& s) {
         // 200 chunks of 65536 bytes make 13107200 bytes. Each is small by itself, so the limit
         // has to be applied to the whole file and not to a single value.
         const std::string chunk(1 << 16, 'y');
         for (int i = 0; i < 200; ++i) s.SetString("Key" + std::to_string(i), chunk);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(StorePath());
    engine::Log::Clear();
    {
      auto store = FileSettingsStore::Open(StorePath());
      store->SetInt("Crystals", 4780);
      c.fill(*store);
      store->Save();
      EXPECT_LE(fs::file_size(StorePath()), FileSettingsStore::kMaxFileSize);
      // A refusal must not be silent: one error line has to say that the value is not stored.
      bool said = false;
      for (const auto& line : engine::Log::All())
        said |= line.error && line.text.find("is not stored") != std::string::npos;
      EXPECT_TRUE(said);
      store->SetInt("Crystals", 4790);  // later writes still go through
    }
    // Drops the expected refusal lines, so that an error found below can only come from the
    // reopen.
    engine::Log::Clear();
    auto again = FileSettingsStore::Open(StorePath());
    EXPECT_EQ(again->GetInt("Crystals"), 4790);
    EXPECT_TRUE(FilesStartingWith(dir_, "settings.txt.broken-").empty()) << "the store was moved aside";
    for (const auto& line : engine::Log::All()) EXPECT_FALSE(line.error) << line.text;
  }
  // A big value that shrinks, or is deleted, makes room again.
  auto store = FileSettingsStore::Open(StorePath());
  store->DeleteAll();
  // The 100 bytes left over hold the header line and the framing of Note, but not another 200
  // characters. No Save runs between these steps, so the room is judged by the values in memory,
  // not by the file.
  store->SetString("Note", std::string(FileSettingsStore::kMaxFileSize - 100, 'x'));
  EXPECT_EQ(store->GetString("Note").size(), FileSettingsStore::kMaxFileSize - 100);
  store->SetString("Other", std::string(200, 'z'));
  EXPECT_FALSE(store->HasKey("Other"));
  store->DeleteKey("Note");
  store->SetString("Other", std::string(200, 'z'));
  EXPECT_TRUE(store->HasKey("Other"));
}

TEST_F(FileSettingsStoreTest, AnOversizedFileIsNotReadButMovedAside) {
  WriteTestFile(StorePath(), "skyfold-settings 1\n");
  // Growing the file fills it with zero bytes to one byte past the limit, behind a header line
  // that is valid.
  fs::resize_file(StorePath(), FileSettingsStore::kMaxFileSize + 1);
  auto store = FileSettingsStore::Open(StorePath());
  EXPECT_TRUE(store->Snapshot().empty());
  EXPECT_TRUE(engine::Log::HasErrors());
  EXPECT_EQ(FilesStartingWith(dir_, "settings.txt.broken-").size(), 1u);
}

// A failed save must keep its changes pending: the second Save has no new setter call before it,
// yet it must write A. The hook stays silent for the failed attempt.
TEST_F(FileSettingsStoreTest, AFailedWriteIsReportedAndRetriedByTheNextSave) {
  auto store = FileSettingsStore::Open(StorePath());
  int written = 0;
  store->SetOnWritten([&written] { ++written; });
  // A folder in the file's place makes the final rename fail, even for root.
  fs::create_directory(StorePath());
  WriteTestFile(StorePath() + "/inside", "x");
  store->SetInt("A", 2);
  store->Save();
  EXPECT_TRUE(engine::Log::HasErrors());
  EXPECT_EQ(written, 0);
  EXPECT_TRUE(FilesStartingWith(dir_, "settings.txt.tmp").empty()) << "no temporary file is left";

  // The folder holds a file, so fs::remove would fail here and the path would stay blocked.
  fs::remove_all(StorePath());
  store->Save();
  EXPECT_EQ(written, 1);
  EXPECT_EQ(FileSettingsStore::Open(StorePath())->GetInt("A"), 2);
}

TEST_F(FileSettingsStoreTest, AStoreInAMissingFolderWorksInMemoryAndSaysSo) {
  // The missing parent folders make the save fail, but the value must stay readable in the running
  // process.
  auto store = FileSettingsStore::Open(dir_ / "no/such/folder/settings.txt");
  store->SetInt("A", 3);
  store->Save();
  EXPECT_EQ(store->GetInt("A"), 3);
  EXPECT_TRUE(engine::Log::HasErrors());
}

}  // namespace
}  // namespace platform
