// The screenshot's file: written whole or reported as not written, never a
// failure passed off as a picture.

#include "render/PngWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace render {
namespace {

TEST(PngWriterTest, AWriteThatFailsIsReportedAndLeavesNoPicture) {
  engine::Log::SetEcho(false);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("skyfold-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<uint8_t> rgba(64 * 32 * 4, 200);
  struct Case {
    std::string path;
    bool written;
  };
  const Case cases[] = {
      {(dir / "shot.png").string(), true},
      {"/dev/full", false},  // a full disk: the open succeeds, the write does not
      {(dir / "missing" / "shot.png").string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::Log::Clear();
    EXPECT_EQ(WritePng(c.path, rgba, 64, 32), c.written);
    EXPECT_EQ(engine::Log::HasErrors(), !c.written);
    if (c.written) {
      std::FILE* f = std::fopen(c.path.c_str(), "rb");
      ASSERT_TRUE(f);
      unsigned char magic[8] = {};
      EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
      std::fclose(f);
      EXPECT_EQ(std::memcmp(magic, "\x89PNG\r\n\x1a\n", 8), 0);
    }
  }
  struct stat st {};
  EXPECT_EQ(::stat("/dev/full", &st), 0) << "the device is left where it was";
  std::filesystem::remove_all(dir);
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace render
