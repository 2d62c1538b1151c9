/*
 * Checks AtomicWriteFile and ReadFileLimited on real files, folders and a fifo in a temporary
 * folder. Each test looks at three things: the return value, the file names and bytes left on
 * disk, and whether engine::Log holds an error. The log is shared by the process, so it is cleared
 * in SetUp and again inside loops that judge several targets.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "engine/Log.h"
#include "platform/TempDir.h"
#include "platform/common/Files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Copies by iterator, so NUL bytes stay in and 0xff arrives as 255.
std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  // Sorted because directory iteration has no fixed order. Comparing the complete list is what
  // exposes a leftover temporary file under whatever name it has.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
      out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  TempDir dir_;
};

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesWithNothingLeftBeside) {
  const std::string path = dir_ / "ColorDictionary.bin";
  // Four control bytes and the seven characters of " record" make 11; the length is needed because
  // the first byte is NUL.
  std::string binary("\0\1\2\xff record", 11);
  ASSERT_TRUE(AtomicWriteFile(path, Bytes(binary)));
  EXPECT_EQ(ReadTestFile(path), binary);
  // Going from 11 bytes to 5 and then to none would leave an old tail visible if the content were
  // merely written over.
  ASSERT_TRUE(AtomicWriteFile(path, std::string_view("short")));
  EXPECT_EQ(ReadTestFile(path), "short");
  ASSERT_TRUE(AtomicWriteFile(path, std::string_view()));
  EXPECT_EQ(ReadTestFile(path), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"ColorDictionary.bin"});
  EXPECT_FALSE(engine::Log::HasErrors());
}

TEST_F(FilesTest, AtomicWriteKeepsTheFilesPermissions) {
  const std::string path = dir_ / "f";
  ASSERT_TRUE(AtomicWriteFile(path, std::string_view("a")));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // 0600 differs from the 0644 a new file gets, so a replacement that fell back to the default
  // mode would show. The mask 0777 removes the file type bits from st_mode.
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(AtomicWriteFile(path, std::string_view("b")));
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  const std::string path = dir_ / "LastColorDictionary.bin";
  ASSERT_TRUE(AtomicWriteFile(path, std::string_view("old record")));

  // A file-size limit makes the write fail half-way, as a full disk would.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Going over the limit raises SIGXFSZ, which kills the process by default. Ignored, it lets
    // the write return an error that AtomicWriteFile can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    engine::Log::Clear();
    bool ok = AtomicWriteFile(path, std::vector<uint8_t>(1 << 20, 'n'));
    // The child has its own copy of the log, so its verdict must travel in the exit status. _exit
    // also keeps the child from running the parent's destructors and the remaining tests.
    _exit(!ok && engine::Log::HasErrors() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed with an error line";

  EXPECT_EQ(ReadTestFile(path), "old record");
  EXPECT_EQ(Names(), std::vector<std::string>{"LastColorDictionary.bin"});
}

TEST_F(FilesTest, AWriteThatCannotStartFailsWithAnErrorLine) {
  fs::create_directory(dir_ / "folder");
  WriteTestFile(dir_ / "folder/inside", "kept");
  // One target has no parent folder, the other is itself a folder with a file in it. Neither may
  // leave anything behind, and the last log line must name the target.
  const std::string targets[] = {dir_ / "missing/f.bin", dir_ / "folder"};
  for (const std::string& target : targets) {
    engine::Log::Clear();
    EXPECT_FALSE(AtomicWriteFile(target, std::string_view("new"))) << target;
    ASSERT_TRUE(engine::Log::HasErrors()) << target;
    EXPECT_NE(engine::Log::All().back().text.find(target), std::string::npos)
        << engine::Log::All().back().text;
  }
  EXPECT_EQ(ReadTestFile(dir_ / "folder/inside"), "kept");
  EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
}

// The limit is inclusive: 5000 bytes pass a limit of 5000 and are refused at 4999, with no
// shortened content returned.
TEST_F(FilesTest, ReadRefusesFilesOverTheLimit) {
  const std::string path = dir_ / "f";
  WriteTestFile(path, std::string(5000, 'z'));
  auto read = ReadFileLimited(path, 5000);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, std::vector<uint8_t>(5000, 'z'));
  EXPECT_FALSE(engine::Log::HasErrors());

  EXPECT_EQ(ReadFileLimited(path, 4999), std::nullopt);
  EXPECT_TRUE(engine::Log::HasErrors());
  EXPECT_EQ(ReadFileLimited(path, 0), std::nullopt);
}

// An empty vector and nullopt mean different things: zero bytes fit even a limit of 0, so the file
// counts as read.
TEST_F(FilesTest, ReadEmptyFileIsPresentAndEmpty) {
  WriteTestFile(dir_ / "empty", "");
  auto read = ReadFileLimited(dir_ / "empty", 0);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->empty());
}

// A missing file returns the same nullopt as a refused one; the log alone tells them apart.
TEST_F(FilesTest, ReadOfAMissingFileIsAbsentAndQuiet) {
  EXPECT_EQ(ReadFileLimited(dir_ / "TextureDictionary.bin", 1024), std::nullopt);
  EXPECT_FALSE(engine::Log::HasErrors());
}

TEST_F(FilesTest, ReadOfSomethingThatIsNotAFileIsAbsentAndNeverBlocks) {
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);  // no writer: a plain open would hang
  for (const char* name : {"folder", "fifo"}) {
    // Cleared per name, so an error about the folder cannot stand in for one about the fifo.
    engine::Log::Clear();
    EXPECT_EQ(ReadFileLimited(dir_ / name, 1024), std::nullopt) << name;
    EXPECT_TRUE(engine::Log::HasErrors()) << name;
  }
}

}  // namespace
}  // namespace platform
