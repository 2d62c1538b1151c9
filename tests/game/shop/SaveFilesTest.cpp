/*
 * Checks how the shop's four save files are written, read and recovered in a real folder on disk.
 * Tests go through WriteDictList and then ReadDictList or LoadAll, while WriteRaw and ReadRaw
 * reach the same paths directly to plant damage or compare exact bytes. The log serves as a second
 * result: a missing file adds no error line and a damaged one does, so the counts depend on the
 * log being cleared first. Calls that might block, or that need a process-wide limit, run in a
 * forked child through FinishesInTime.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/Log.h"
#include "game/shop/SaveFiles.h"
#include "platform/common/OsFileStore.h"
#include "support/TestFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Gives a test an empty folder, a real OsFileStore and a cleared log. The log is shared by the
// whole process, so the echo switched off in SetUp has to be switched on again in TearDown, or
// later tests in the same binary would run without it.
class SaveFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    folder_ = skyfold_test::TestFolder("skyfold-savefiles-");
    // Whatever a run that died before TearDown left under this path is dropped first; a stale save
    // file would break the tests that expect absence.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    engine::Log::SetEcho(true);
  }

  std::string Folder() const { return folder_.string(); }
  // The names bring their own leading slash, so folder and name are joined with no separator
  // added: "/data" becomes "/data/ColorDictionary.bin".
  fs::path PathOf(std::string_view name) const { return SaveFiles::PathOf(Folder(), name); }

  // Bypasses SaveFiles, so a test can plant bytes that WriteDictList would not produce. The stream
  // closes on return, which flushes the bytes before the next call reads them.
  void WriteRaw(std::string_view name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A file that cannot be opened gives an empty vector, the same as an empty file.
  std::vector<uint8_t> ReadRaw(std::string_view name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  size_t ErrorCount() const {
    size_t n = 0;
    // The error flag adds as 0 or 1, so ordinary log lines do not count.
    for (const auto& line : engine::Log::All()) n += line.error;
    return n;
  }

  // Names in the folder that start with prefix.
  std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      // rfind with position 0 can match at the start of the name and nowhere else. These are bare
      // file names, so the prefix must come without the slash that the SaveFiles names carry.
      if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
  }

  platform::OsFileStore files;
  fs::path folder_;
};

// Runs body in a child process that must finish within five seconds and
// return true; a call that blocks for ever fails the test instead of hanging it.
::testing::AssertionResult FinishesInTime(const std::function<bool()>& body) {
  // The child works on a copy of memory: its log lines and any gtest failures inside body stay
  // there, and only the exit code comes back. Files it writes are on the shared disk, so the
  // parent can check them afterwards.
  pid_t pid = fork();
  if (pid < 0) return ::testing::AssertionFailure() << "fork failed";
  if (pid == 0) {
    // SIGALRM's default action kills the child, even while it is stuck in a blocking open.
    alarm(5);
    // _exit skips static destructors and exit handlers, which belong to the parent's copy of the
    // test program.
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
    return ::testing::AssertionFailure() << "still blocked after 5 s";
  // The status shown is the raw wait status, not the exit code: on Linux a body that returned
  // false exits with 1 and prints as 256.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return ::testing::AssertionFailure() << "child status " << status;
  return ::testing::AssertionSuccess();
}

// Fills the two colour maps and leaves the texture maps empty; kTextures is the reverse. A read
// that returns one in place of the other therefore compares unequal.
const DictList kColours{.PlaneColorDictionary = {{0, {0, 2}}, {3, {0, 1}}},
                        .LastColorDictionary = {{0, 2}, {3, 1}}};
const DictList kTextures{.PlaneTextureDictionary = {{1, {0, 4}}},
                         .LastTextureDictionary = {{1, 4}}};

TEST_F(SaveFilesTest, FileNamesAreAppendedAsGiven) {
  EXPECT_EQ(SaveFiles::PathOf("/data", SaveFiles::kColorDictionary), "/data/ColorDictionary.bin");
  EXPECT_EQ(SaveFiles::PathOf("/data", SaveFiles::kTextureDictionary),
            "/data/TextureDictionary.bin");
  EXPECT_EQ(SaveFiles::PathOf("/data", SaveFiles::kLastColorDictionary),
            "/data/LastColorDictionary.bin");
  EXPECT_EQ(SaveFiles::PathOf("/data", SaveFiles::kLastTextureDictionary),
            "/data/LastTextureDictionary.bin");
}

// A successful write also has to tidy up: no file with the plain ".tmp" suffix remains and no
// error is logged.
TEST_F(SaveFilesTest, WriteThenReadGivesTheRecordBack) {
  ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kColorDictionary, kColours));
  auto back = SaveFiles::ReadDictList(files, Folder(), SaveFiles::kColorDictionary);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, kColours);
  EXPECT_FALSE(fs::exists(PathOf(SaveFiles::kColorDictionary).string() + ".tmp"));
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(SaveFilesTest, RewriteReplacesTheWholeFile) {
  DictList big = kColours;
  // A thousand extra values make the first file far longer than the second. If the rewrite kept
  // the old length, a tail of the big record would follow the small one, and comparing raw bytes
  // shows that where a decoded record might not.
  big.PlaneColorDictionary[5] = std::vector<int>(1000, 7);
  ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kLastColorDictionary, big));
  DictList small{.LastColorDictionary = {{0, 1}}};
  ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kLastColorDictionary, small));
  EXPECT_EQ(ReadRaw(SaveFiles::kLastColorDictionary), small.Encode());
}

TEST_F(SaveFilesTest, MissingFileIsAbsentWithoutComplaint) {
  EXPECT_FALSE(SaveFiles::ReadDictList(files, Folder(), SaveFiles::kTextureDictionary).has_value());
  // A missing folder counts as a missing file too, so a first start logs no error.
  EXPECT_FALSE(
      SaveFiles::ReadDictList(files, Folder() + "/nowhere", SaveFiles::kTextureDictionary));
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(SaveFilesTest, DamagedFileIsAbsentWithOneErrorLineNamingIt) {
  std::vector<uint8_t> bytes = kColours.Encode();
  // Cuts the last three bytes off a valid record, as an interrupted copy might.
  bytes.resize(bytes.size() - 3);
  WriteRaw(SaveFiles::kColorDictionary, bytes);
  EXPECT_FALSE(SaveFiles::ReadDictList(files, Folder(), SaveFiles::kColorDictionary).has_value());
  ASSERT_EQ(ErrorCount(), 1u);
  EXPECT_NE(engine::Log::All().back().text.find("ColorDictionary.bin"), std::string::npos);
}

// Each file of a pair holds both maps, so a damaged one is recovered from its
// twin; its bytes are kept aside, and the file reads whole again afterwards.
TEST_F(SaveFilesTest, ADamagedFileIsMovedAsideAndRecoveredFromItsTwin) {
  // The text in what labels the failure trace and also picks the empty-file case in the loop
  // below, so renaming that label changes what is tested.
  struct Case {
    const char* what;
    std::string_view damaged;
    bool twinToo;  // both files of the pair damaged: nothing to recover from
  };
  // All four maps are filled and the same record goes into all four files, so whichever file is
  // damaged, its twin still has the lost map.
  const DictList both{.PlaneColorDictionary = kColours.PlaneColorDictionary,
                      .PlaneTextureDictionary = kTextures.PlaneTextureDictionary,
                      .LastColorDictionary = kColours.LastColorDictionary,
                      .LastTextureDictionary = kTextures.LastTextureDictionary};
  const Case cases[] = {
      {"bought colours", SaveFiles::kColorDictionary, false},
      {"last colour", SaveFiles::kLastColorDictionary, false},
      {"bought textures", SaveFiles::kTextureDictionary, false},
      {"last texture", SaveFiles::kLastTextureDictionary, false},
      {"both colour files", SaveFiles::kColorDictionary, true},
      {"an empty file", SaveFiles::kLastTextureDictionary, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder per case keeps the count of moved-aside files at one: kColorDictionary is
    // damaged in two cases, and its earlier ".broken-" file would otherwise be counted again.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    engine::Log::Clear();
    for (std::string_view name : {SaveFiles::kColorDictionary, SaveFiles::kLastColorDictionary,
                                  SaveFiles::kTextureDictionary, SaveFiles::kLastTextureDictionary})
      ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), name, both));
    std::vector<uint8_t> bytes = ReadRaw(c.damaged);
    // An empty file has no last byte to flip, so it is a case apart.
    if (std::string_view(c.what) == "an empty file")
      bytes.clear();
    else
      bytes[bytes.size() - 1] ^= 0x01;  // one flipped checksum byte
    WriteRaw(c.damaged, bytes);
    if (c.twinToo) WriteRaw(SaveFiles::kLastColorDictionary, bytes);

    const DictList maps = SaveFiles::LoadAll(files, Folder());
    DictList expected = both;
    // With both colour files damaged the two colour maps come back empty, while the texture pair
    // is untouched and must still load.
    if (c.twinToo) expected.PlaneColorDictionary.clear(), expected.LastColorDictionary.clear();
    EXPECT_EQ(maps, expected);
    // Drops the leading slash to match bare file names. In the two-file case the twin has another
    // name, so one match is still expected here.
    const std::string name(c.damaged.substr(1));
    const auto aside = NamesStartingWith(name + ".broken-");
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(folder_ / aside[0], std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes) << "the damage is kept";
    // The next start reads the pair whole, with nothing more to say.
    engine::Log::Clear();
    EXPECT_EQ(SaveFiles::LoadAll(files, Folder()), expected);
    EXPECT_EQ(ErrorCount(), 0u);
  }
}

TEST_F(SaveFilesTest, OversizedFileIsNotRead) {
  // One byte over the limit, the smallest size that counts as too large.
  WriteRaw(SaveFiles::kColorDictionary, std::vector<uint8_t>(SaveFiles::kMaxFileSize + 1, 0));
  EXPECT_FALSE(SaveFiles::ReadDictList(files, Folder(), SaveFiles::kColorDictionary).has_value());
  EXPECT_EQ(ErrorCount(), 1u);
}

// Something does exist at the path, so unlike a missing file this is logged as an error.
TEST_F(SaveFilesTest, FolderInPlaceOfTheFileIsAbsent) {
  fs::create_directory(PathOf(SaveFiles::kColorDictionary));
  EXPECT_FALSE(SaveFiles::ReadDictList(files, Folder(), SaveFiles::kColorDictionary).has_value());
  EXPECT_EQ(ErrorCount(), 1u);
}

TEST_F(SaveFilesTest, FailedWriteLeavesTheOldFileWhole) {
  ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kColorDictionary, kColours));
  const std::vector<uint8_t> before = ReadRaw(SaveFiles::kColorDictionary);

  // A file-size limit below the record makes the write fail, as a full disk would.
  EXPECT_TRUE(FinishesInTime([&] {
    // By default SIGXFSZ kills the process that writes past the limit. Ignored, it lets the write
    // return an error, which is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    // Eight bytes, for both the soft and the hard limit. It applies to the whole process and an
    // ordinary process cannot raise a hard limit again, so it is set in the child.
    rlimit limit{8, 8};
    setrlimit(RLIMIT_FSIZE, &limit);
    engine::Log::Clear();
    // The error count is checked here because the child's log lines do not reach the parent.
    return !SaveFiles::WriteDictList(files, Folder(), SaveFiles::kColorDictionary, kTextures) &&
           ErrorCount() >= 1;
  }));
  EXPECT_EQ(ReadRaw(SaveFiles::kColorDictionary), before);
  EXPECT_EQ(SaveFiles::ReadDictList(files, Folder(), SaveFiles::kColorDictionary), kColours);
  // The prefix also catches temporary names with something added after ".tmp".
  EXPECT_EQ(NamesStartingWith("ColorDictionary.bin.tmp"), std::vector<std::string>{});
}

TEST_F(SaveFilesTest, ALinkAtTheTemporaryNameIsNotFollowed) {
  // A link planted where a fixed temporary name would be must not let a save
  // truncate a file outside the data folder.
  const fs::path outside = folder_.string() + "-outside";
  {
    std::ofstream out(outside);
    out << "keep";
  }
  const std::string tmp = PathOf(SaveFiles::kColorDictionary).string() + ".tmp";
  fs::create_symlink(outside, tmp);
  ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kColorDictionary, kColours));
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
  fs::remove(outside);
  // Renaming the planted link into place would leave a link under the save file's name.
  EXPECT_FALSE(fs::is_symlink(PathOf(SaveFiles::kColorDictionary)));
  EXPECT_EQ(SaveFiles::ReadDictList(files, Folder(), SaveFiles::kColorDictionary), kColours);
}

TEST_F(SaveFilesTest, AFifoAtTheTemporaryNameDoesNotBlockTheWrite) {
  const std::string tmp = PathOf(SaveFiles::kTextureDictionary).string() + ".tmp";
  // Opening a FIFO for writing waits until a reader appears, and none will, so a write that opened
  // this name would hang.
  ASSERT_EQ(mkfifo(tmp.c_str(), 0644), 0);
  EXPECT_TRUE(FinishesInTime([&] {
    return SaveFiles::WriteDictList(files, Folder(), SaveFiles::kTextureDictionary, kTextures);
  }));
  EXPECT_EQ(SaveFiles::ReadDictList(files, Folder(), SaveFiles::kTextureDictionary), kTextures);
}

TEST_F(SaveFilesTest, AFifoUnderASaveFilesNameReadsAsAbsentAtOnce) {
  // Here the wait is on the reading side: a plain open for reading blocks until some process opens
  // the FIFO to write.
  ASSERT_EQ(mkfifo(PathOf(SaveFiles::kLastColorDictionary).c_str(), 0644), 0);
  EXPECT_TRUE(FinishesInTime([&] {
    return !SaveFiles::ReadDictList(files, Folder(), SaveFiles::kLastColorDictionary) &&
           ErrorCount() == 1;
  }));
  // And the shop's loading goes on past it.
  ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kColorDictionary, kColours));
  EXPECT_TRUE(FinishesInTime([&] {
    return SaveFiles::LoadAll(files, Folder()).PlaneColorDictionary ==
           kColours.PlaneColorDictionary;
  }));
}

TEST_F(SaveFilesTest, FailedRenameLeavesNoTemporaryFileBehind) {
  // A non-empty folder in place of the target: the rename over it fails.
  fs::create_directories(PathOf(SaveFiles::kTextureDictionary) / "x");
  // The record is written before the rename is tried, so the failure comes late, with a finished
  // temporary file to clean up.
  EXPECT_FALSE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kTextureDictionary, kTextures));
  EXPECT_TRUE(fs::is_directory(PathOf(SaveFiles::kTextureDictionary)));
  EXPECT_EQ(NamesStartingWith("TextureDictionary.bin.tmp"), std::vector<std::string>{});
}

TEST_F(SaveFilesTest, WriteIntoAMissingFolderFails) {
  const std::string gone = Folder() + "/gone";
  EXPECT_FALSE(SaveFiles::WriteDictList(files, gone, SaveFiles::kColorDictionary, kColours));
  // The write must not create the missing folder on its own.
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_GE(ErrorCount(), 1u);
}

TEST_F(SaveFilesTest, StaleTemporaryFileFromACrashIsHarmless) {
  ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kColorDictionary, kColours));
  // A crash mid-write leaves a half temporary file and the old file whole.
  std::vector<uint8_t> half = kTextures.Encode();
  // Half a record, planted under the plain ".tmp" name; the read must use the real file and ignore
  // this one.
  half.resize(half.size() / 2);
  WriteRaw(std::string(SaveFiles::kColorDictionary) + ".tmp", half);
  EXPECT_EQ(SaveFiles::ReadDictList(files, Folder(), SaveFiles::kColorDictionary), kColours);
  // The next write simply replaces it.
  ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kColorDictionary, kTextures));
  EXPECT_EQ(SaveFiles::ReadDictList(files, Folder(), SaveFiles::kColorDictionary), kTextures);
}

TEST_F(SaveFilesTest, LoadAllTakesEachMapFromItsOwnFile) {
  // As after a colour purchase, then a colour apply, then a texture purchase.
  ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kColorDictionary, kColours));
  ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kLastColorDictionary, kColours));
  // Plane 0 now has last colour 1, while the older ColorDictionary file still says 2. LoadAll has
  // to answer 1, from the LastColorDictionary file, and must not let the empty colour maps in the
  // texture files replace the real ones.
  DictList applied{.LastColorDictionary = {{0, 1}, {3, 1}}};
  ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kLastColorDictionary, applied));
  ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), SaveFiles::kTextureDictionary, kTextures));
  ASSERT_TRUE(
      SaveFiles::WriteDictList(files, Folder(), SaveFiles::kLastTextureDictionary, kTextures));

  DictList maps = SaveFiles::LoadAll(files, Folder());
  EXPECT_EQ(maps.PlaneColorDictionary, kColours.PlaneColorDictionary);
  EXPECT_EQ(maps.LastColorDictionary, applied.LastColorDictionary);
  EXPECT_EQ(maps.PlaneTextureDictionary, kTextures.PlaneTextureDictionary);
  EXPECT_EQ(maps.LastTextureDictionary, kTextures.LastTextureDictionary);
}

TEST_F(SaveFilesTest, LoadAllWithNoFilesGivesFourEmptyMaps) {
  // No files at all is a valid start: four empty maps and no error.
  EXPECT_EQ(SaveFiles::LoadAll(files, Folder()), DictList{});
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(SaveFilesTest, OneDamagedFileDoesNotStopTheOthersAndItsTwinFillsItsMap) {
  const std::string_view names[] = {SaveFiles::kColorDictionary, SaveFiles::kLastColorDictionary,
                                    SaveFiles::kTextureDictionary,
                                    SaveFiles::kLastTextureDictionary};
  DictList all = kColours;
  all.PlaneTextureDictionary = kTextures.PlaneTextureDictionary;
  all.LastTextureDictionary = kTextures.LastTextureDictionary;
  for (std::string_view damaged : names) {
    SCOPED_TRACE(std::string(damaged));
    // Cleared on each pass, since the count of two below is for one damaged file. Rewriting all
    // four files then undoes the damage of the pass before.
    engine::Log::Clear();
    for (std::string_view name : names)
      ASSERT_TRUE(SaveFiles::WriteDictList(files, Folder(), name, all));
    WriteRaw(damaged, {'S', 'K', 'D', 'L', 1, 0, 0xFF});

    // Its twin holds its map too: nothing is lost, and the damage is said
    // (the damage, and where it was moved).
    EXPECT_EQ(SaveFiles::LoadAll(files, Folder()), all);
    EXPECT_EQ(ErrorCount(), 2u);
  }
}

}  // namespace
}  // namespace game
