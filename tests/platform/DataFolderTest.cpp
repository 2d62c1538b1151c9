/*
 * Checks how the data folder is chosen, prepared and refused. The order is the argument, then
 * SKYFOLD_DATA, XDG_DATA_HOME and HOME; the chosen folder is made absolute and created with its
 * parents, or an error names the folder, its source and the reason. A map stands in for the
 * environment through FakeEnv, and the folders to be created lie inside a TempDir. The last test
 * uses the real process environment instead and puts it back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "platform/TempDir.h"
#include "platform/common/DataFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using Env = std::map<std::string, std::string>;

// The lambda keeps its own copy of the map, so a temporary such as the one in FakeEnv({}) may go
// away. A missing name gives nullopt while a name set to an empty value gives an empty string,
// which keeps unset and empty apart.
EnvLookup FakeEnv(const Env& env) {
  return [env](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
}

struct SourceCase {
  const char* name;
  bool withArg;
  Env env;               // values are relative to the test folder; "" stays empty
  const char* expected;  // relative to the test folder
};

class DataFolderSourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(DataFolderSourceTest, PicksTheFirstSourceThatIsSet) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const SourceCase& c = GetParam();
  Env env;
  for (const auto& [name, value] : c.env) {
    bool relative = !value.empty() && value[0] == '~';  // kept relative on purpose
    // The tilde is this table's own mark, not a home folder: "~relative/xdg" becomes relative/xdg,
    // while "xdg" becomes a path inside the test folder.
    env[name] = value.empty() || relative ? value.substr(relative ? 1 : 0) : dir / value;
  }
  std::optional<std::string> arg;
  if (c.withArg) arg = dir / "arg";

  DataFolderResult result = ResolveDataFolder(arg, FakeEnv(env));
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(result.path, dir / c.expected);
  EXPECT_TRUE(fs::is_directory(result.path));
}

const Env kAll = {{"SKYFOLD_DATA", "env"}, {"XDG_DATA_HOME", "xdg"}, {"HOME", "home"}};

// XDG_DATA_HOME gets skyfold appended and HOME gets .local/share/skyfold, while the argument and
// SKYFOLD_DATA are taken as given. The names from the lambda become part of the test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderSourceTest,
    ::testing::Values(
        SourceCase{"ArgumentFirst", true, kAll, "arg"},
        SourceCase{"ThenSkyfoldData", false, kAll, "env"},
        SourceCase{
            "ThenXdgDataHome", false, {{"XDG_DATA_HOME", "xdg"}, {"HOME", "home"}}, "xdg/skyfold"},
        SourceCase{"ThenHome", false, {{"HOME", "home"}}, "home/.local/share/skyfold"},
        SourceCase{"EmptyVariablesCountAsUnset",
                   false,
                   {{"SKYFOLD_DATA", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "home"}},
                   "home/.local/share/skyfold"},
        SourceCase{"RelativeXdgDataHomeIsIgnored",
                   false,
                   {{"XDG_DATA_HOME", "~relative/xdg"}, {"HOME", "home"}},
                   "home/.local/share/skyfold"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolderTest, CreatesMissingParentsAndLeavesNoProbeBehind) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  DataFolderResult result = ResolveDataFolder(dir / "a/b/c", FakeEnv({}));
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(fs::is_empty(dir / "a/b/c"));

  // An existing folder with content is used as it is.
  WriteTestFile(dir / "a/b/c/settings.db", "keep");
  result = ResolveDataFolder(dir / "a/b/c", FakeEnv({}));
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(ReadTestFile(dir / "a/b/c/settings.db"), "keep");
}

TEST(DataFolderTest, ARelativeArgumentBecomesAbsolute) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  fs::path before = fs::current_path();
  fs::current_path(dir.Path());
  DataFolderResult result = ResolveDataFolder("./data/../data", FakeEnv({}));
  // The working folder belongs to the whole process, so it is put back before the ASSERT, which
  // would leave the test on failure.
  fs::current_path(before);
  ASSERT_TRUE(result.Ok()) << result.error;
  // The dots must be folded away: ./data/../data has to come out as plain data under the test
  // folder.
  EXPECT_EQ(result.path, dir / "data");
}

struct UnusableCase {
  const char* name;
  const char* folder;  // relative to the test folder, which holds a regular file "file"
  const char* why;
};

class DataFolderUnusableTest : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(DataFolderUnusableTest, ReportsTheFolderItsSourceAndWhy) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  WriteTestFile(dir / "file", "x");
  const std::string folder = dir / GetParam().folder;
  // The same folder comes once through each source, as the message has to name the one that was
  // used.
  for (bool fromEnv : {false, true}) {
    std::optional<std::string> arg;
    Env env;
    if (fromEnv)
      env["SKYFOLD_DATA"] = folder;
    else
      arg = folder;
    DataFolderResult result = ResolveDataFolder(arg, FakeEnv(env));
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.path.empty());
    EXPECT_NE(result.error.find(folder), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(fromEnv ? "SKYFOLD_DATA" : "--data"), std::string::npos)
        << result.error;
    EXPECT_NE(result.error.find(GetParam().why), std::string::npos) << result.error;
  }
  EXPECT_EQ(ReadTestFile(dir / "file"), "x");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderUnusableTest,
    ::testing::Values(UnusableCase{"UnderARegularFile", "file/data", "cannot create"},
                      UnusableCase{"DeepUnderARegularFile", "file/a/b", "cannot create"},
                      UnusableCase{"IsARegularFile", "file", "not a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolderTest, NoSourceAtAllIsAnError) {
  DataFolderResult result = ResolveDataFolder(std::nullopt, FakeEnv({}));
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.error.find("--data"), std::string::npos) << result.error;
  // An empty argument is an error and does not fall through to HOME, unlike an empty variable,
  // which is skipped.
  EXPECT_FALSE(ResolveDataFolder(std::string(), FakeEnv({{"HOME", "/tmp"}})).Ok());
}

TEST(DataFolderTest, TheProcessEnvironmentIsUsedWithoutALookup) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const char* old = std::getenv("SKYFOLD_DATA");
  // Copied into a string because setenv may invalidate the pointer from getenv. A nullopt
  // remembers that the variable was unset, so it is removed again rather than left empty.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("SKYFOLD_DATA", (dir / "fromenv").c_str(), 1);
  std::optional<std::string> folder = ResolveDataFolderOrReport(std::nullopt);
  if (saved)
    setenv("SKYFOLD_DATA", saved->c_str(), 1);
  else
    unsetenv("SKYFOLD_DATA");
  EXPECT_EQ(folder, dir / "fromenv");

  WriteTestFile(dir / "file", "x");
  EXPECT_EQ(ResolveDataFolderOrReport(dir / "file/data"), std::nullopt);
}

}  // namespace
}  // namespace platform
