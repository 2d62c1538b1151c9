/*
 * Checks the tower section, which holds five whole-number chances that add up to 100 and a stage
 * bar maximum above 0. The shipped file and a small literal must read; the parameterized cases
 * parse a damaged text each, and expect the error to name the key and the output to stay
 * unchanged.
 */
#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/config/TowerConfig.h"

namespace game {
namespace {

using json = nlohmann::ordered_json;

TEST(TowerConfig, TheShippedConfigurationReads) {
  std::string error;
  const auto config = LoadConfig(DefaultConfigPath(), error);
  ASSERT_TRUE(config) << error;
  TowerConfig tower;
  ASSERT_TRUE(ReadTowerConfig(config->raw, tower, error)) << error;
  // The chances act as percentages, so the shipped list has to share out exactly 100.
  int sum = 0;
  for (int w : tower.collectibleChances) sum += w;
  EXPECT_EQ(sum, 100);
  EXPECT_GT(tower.stageBarMax, 0);
}

TEST(TowerConfig, ReadsTheValues) {
  // 10 + 84 + 2 + 2 + 2 is 100, and 12.5 shows that the bar maximum, unlike the chances, may be a
  // fraction.
  const json raw =
      json::parse(R"({"tower": {"collectibleChances": [10, 84, 2, 2, 2], "stageBarMax": 12.5}})");
  TowerConfig tower;
  std::string error;
  ASSERT_TRUE(ReadTowerConfig(raw, tower, error)) << error;
  EXPECT_EQ(tower.collectibleChances, (std::array<int, 5>{10, 84, 2, 2, 2}));
  EXPECT_FLOAT_EQ(tower.stageBarMax, 12.5f);
}

struct BadCase {
  // Whole JSON text, parsed inside the test, so a case can leave out keys or the entire section.
  const char* text;
  const char* key;  // the error must name it
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.text;
}

class TowerConfigBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(TowerConfigBad, IsRejectedNamingTheKeyAndLeavesTheOutputAlone) {
  const BadCase c = GetParam();
  TowerConfig tower;
  // No case sets the bar maximum to 77, so the value survives only if the refused read wrote
  // nothing to it.
  tower.stageBarMax = 77;
  std::string error;
  EXPECT_FALSE(ReadTowerConfig(json::parse(c.text), tower, error));
  EXPECT_NE(error.find(c.key), std::string::npos) << error;
  EXPECT_EQ(tower.stageBarMax, 77);
}

// Several lists break one rule while keeping the others. The six entries, the list with -2 and the
// one with 54.5 and 1.5 all add up to 100, while 40, 54, 2, 2, 3 has the right length but makes
// 101. The list 50, 44, 3, 1, 2 is refused although it holds five whole numbers with a sum of 100,
// so the total alone does not make a list valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, TowerConfigBad,
    ::testing::Values(
        BadCase{R"({})", "tower"}, BadCase{R"({"tower": 3})", "tower"},
        BadCase{R"({"tower": {"stageBarMax": 10}})", "tower.collectibleChances"},
        BadCase{R"({"tower": {"collectibleChances": [40, 54, 2, 2], "stageBarMax": 10}})",
                "tower.collectibleChances"},
        BadCase{R"({"tower": {"collectibleChances": [40, 54, 2, 2, 2, 0], "stageBarMax": 10}})",
                "tower.collectibleChances"},
        BadCase{R"({"tower": {"collectibleChances": [40, 54, 2, 2, 3], "stageBarMax": 10}})",
                "tower.collectibleChances"},
        BadCase{R"({"tower": {"collectibleChances": [50, 44, 3, 1, 2], "stageBarMax": 10}})",
                "tower.collectibleChances"},
        BadCase{R"({"tower": {"collectibleChances": [96, -2, 2, 2, 2], "stageBarMax": 10}})",
                "tower.collectibleChances"},
        BadCase{R"({"tower": {"collectibleChances": [40, 54.5, 1.5, 2, 2], "stageBarMax": 10}})",
                "tower.collectibleChances"},
        BadCase{R"({"tower": {"collectibleChances": [40, 54, 2, 2, 2]}})", "tower.stageBarMax"},
        BadCase{R"({"tower": {"collectibleChances": [40, 54, 2, 2, 2], "stageBarMax": 0}})",
                "tower.stageBarMax"},
        BadCase{R"({"tower": {"collectibleChances": [40, 54, 2, 2, 2], "stageBarMax": "10"}})",
                "tower.stageBarMax"}));

}  // namespace
}  // namespace game
