#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "game/shop/SaveFiles.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class SaveFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    folder_ =
        fs::temp_directory_path() / ("skyfold-savefiles-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    engine::Log::SetEcho(true);
  }

  std::string Folder() const { return folder_.string(); }
  fs::path PathOf(std::string_view name) const { return SaveFiles::PathOf(Folder(), name); }

  void WriteRaw(std::string_view name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<uint8_t> ReadRaw(std::string_view name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  size_t ErrorCount() const {
    size_t n = 0;
    for (const auto& line : engine::Log::All()) n += line.error;
    return n;
  }

  fs::path folder_;
};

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

TEST_F(SaveFilesTest, WriteThenReadGivesTheRecordBack) {
  ASSERT_TRUE(SaveFiles::WriteDictList(Folder(), SaveFiles::kColorDictionary, kColours));
  auto back = SaveFiles::ReadDictList(Folder(), SaveFiles::kColorDictionary);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, kColours);
  EXPECT_FALSE(fs::exists(PathOf(SaveFiles::kColorDictionary).string() + ".tmp"));
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(SaveFilesTest, RewriteReplacesTheWholeFile) {
  DictList big = kColours;
  big.PlaneColorDictionary[5] = std::vector<int>(1000, 7);
  ASSERT_TRUE(SaveFiles::WriteDictList(Folder(), SaveFiles::kLastColorDictionary, big));
  DictList small{.LastColorDictionary = {{0, 1}}};
  ASSERT_TRUE(SaveFiles::WriteDictList(Folder(), SaveFiles::kLastColorDictionary, small));
  EXPECT_EQ(ReadRaw(SaveFiles::kLastColorDictionary), small.Encode());
}

TEST_F(SaveFilesTest, MissingFileIsAbsentWithoutComplaint) {
  EXPECT_FALSE(SaveFiles::ReadDictList(Folder(), SaveFiles::kTextureDictionary).has_value());
  EXPECT_FALSE(SaveFiles::ReadDictList(Folder() + "/nowhere", SaveFiles::kTextureDictionary));
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(SaveFilesTest, DamagedFileIsAbsentWithOneErrorLineNamingIt) {
  std::vector<uint8_t> bytes = kColours.Encode();
  bytes.resize(bytes.size() - 3);
  WriteRaw(SaveFiles::kColorDictionary, bytes);
  EXPECT_FALSE(SaveFiles::ReadDictList(Folder(), SaveFiles::kColorDictionary).has_value());
  ASSERT_EQ(ErrorCount(), 1u);
  EXPECT_NE(engine::Log::All().back().text.find("ColorDictionary.bin"), std::string::npos);
}

TEST_F(SaveFilesTest, OversizedFileIsNotRead) {
  WriteRaw(SaveFiles::kColorDictionary, std::vector<uint8_t>(SaveFiles::kMaxFileSize + 1, 0));
  EXPECT_FALSE(SaveFiles::ReadDictList(Folder(), SaveFiles::kColorDictionary).has_value());
  EXPECT_EQ(ErrorCount(), 1u);
}

TEST_F(SaveFilesTest, FolderInPlaceOfTheFileIsAbsent) {
  fs::create_directory(PathOf(SaveFiles::kColorDictionary));
  EXPECT_FALSE(SaveFiles::ReadDictList(Folder(), SaveFiles::kColorDictionary).has_value());
  EXPECT_EQ(ErrorCount(), 1u);
}

TEST_F(SaveFilesTest, FailedWriteLeavesTheOldFileWhole) {
  ASSERT_TRUE(SaveFiles::WriteDictList(Folder(), SaveFiles::kColorDictionary, kColours));
  const std::vector<uint8_t> before = ReadRaw(SaveFiles::kColorDictionary);

  // Something sits where the temporary file would go, so it cannot be created.
  fs::create_directory(PathOf(SaveFiles::kColorDictionary).string() + ".tmp");
  EXPECT_FALSE(SaveFiles::WriteDictList(Folder(), SaveFiles::kColorDictionary, kTextures));
  EXPECT_EQ(ReadRaw(SaveFiles::kColorDictionary), before);
  EXPECT_EQ(SaveFiles::ReadDictList(Folder(), SaveFiles::kColorDictionary), kColours);
  EXPECT_GE(ErrorCount(), 1u);
}

TEST_F(SaveFilesTest, FailedRenameLeavesNoTemporaryFileBehind) {
  // A non-empty folder in place of the target: the rename over it fails.
  fs::create_directories(PathOf(SaveFiles::kTextureDictionary) / "x");
  EXPECT_FALSE(SaveFiles::WriteDictList(Folder(), SaveFiles::kTextureDictionary, kTextures));
  EXPECT_TRUE(fs::is_directory(PathOf(SaveFiles::kTextureDictionary)));
  EXPECT_FALSE(fs::exists(PathOf(SaveFiles::kTextureDictionary).string() + ".tmp"));
}

TEST_F(SaveFilesTest, WriteIntoAMissingFolderFails) {
  const std::string gone = Folder() + "/gone";
  EXPECT_FALSE(SaveFiles::WriteDictList(gone, SaveFiles::kColorDictionary, kColours));
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_GE(ErrorCount(), 1u);
}

TEST_F(SaveFilesTest, StaleTemporaryFileFromACrashIsHarmless) {
  ASSERT_TRUE(SaveFiles::WriteDictList(Folder(), SaveFiles::kColorDictionary, kColours));
  // A crash mid-write leaves a half temporary file and the old file whole.
  std::vector<uint8_t> half = kTextures.Encode();
  half.resize(half.size() / 2);
  WriteRaw(std::string(SaveFiles::kColorDictionary) + ".tmp", half);
  EXPECT_EQ(SaveFiles::ReadDictList(Folder(), SaveFiles::kColorDictionary), kColours);
  // The next write simply replaces it.
  ASSERT_TRUE(SaveFiles::WriteDictList(Folder(), SaveFiles::kColorDictionary, kTextures));
  EXPECT_EQ(SaveFiles::ReadDictList(Folder(), SaveFiles::kColorDictionary), kTextures);
}

TEST_F(SaveFilesTest, LoadAllTakesEachMapFromItsOwnFile) {
  // As after a colour purchase, then a colour apply, then a texture purchase.
  ASSERT_TRUE(SaveFiles::WriteDictList(Folder(), SaveFiles::kColorDictionary, kColours));
  ASSERT_TRUE(SaveFiles::WriteDictList(Folder(), SaveFiles::kLastColorDictionary, kColours));
  DictList applied{.LastColorDictionary = {{0, 1}, {3, 1}}};
  ASSERT_TRUE(SaveFiles::WriteDictList(Folder(), SaveFiles::kLastColorDictionary, applied));
  ASSERT_TRUE(SaveFiles::WriteDictList(Folder(), SaveFiles::kTextureDictionary, kTextures));
  ASSERT_TRUE(SaveFiles::WriteDictList(Folder(), SaveFiles::kLastTextureDictionary, kTextures));

  DictList maps = SaveFiles::LoadAll(Folder());
  EXPECT_EQ(maps.PlaneColorDictionary, kColours.PlaneColorDictionary);
  EXPECT_EQ(maps.LastColorDictionary, applied.LastColorDictionary);
  EXPECT_EQ(maps.PlaneTextureDictionary, kTextures.PlaneTextureDictionary);
  EXPECT_EQ(maps.LastTextureDictionary, kTextures.LastTextureDictionary);
}

TEST_F(SaveFilesTest, LoadAllWithNoFilesGivesFourEmptyMaps) {
  EXPECT_EQ(SaveFiles::LoadAll(Folder()), DictList{});
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(SaveFilesTest, OneDamagedFileDoesNotStopTheOthers) {
  const std::string_view names[] = {SaveFiles::kColorDictionary, SaveFiles::kLastColorDictionary,
                                    SaveFiles::kTextureDictionary,
                                    SaveFiles::kLastTextureDictionary};
  DictList all = kColours;
  all.PlaneTextureDictionary = kTextures.PlaneTextureDictionary;
  all.LastTextureDictionary = kTextures.LastTextureDictionary;
  for (std::string_view damaged : names) {
    SCOPED_TRACE(std::string(damaged));
    engine::Log::Clear();
    for (std::string_view name : names) ASSERT_TRUE(SaveFiles::WriteDictList(Folder(), name, all));
    WriteRaw(damaged, {'S', 'K', 'D', 'L', 1, 0, 0xFF});

    DictList maps = SaveFiles::LoadAll(Folder());
    DictList expected = all;
    if (damaged == SaveFiles::kColorDictionary) expected.PlaneColorDictionary.clear();
    if (damaged == SaveFiles::kLastColorDictionary) expected.LastColorDictionary.clear();
    if (damaged == SaveFiles::kTextureDictionary) expected.PlaneTextureDictionary.clear();
    if (damaged == SaveFiles::kLastTextureDictionary) expected.LastTextureDictionary.clear();
    EXPECT_EQ(maps, expected);
    EXPECT_EQ(ErrorCount(), 1u);
  }
}

}  // namespace
}  // namespace game
