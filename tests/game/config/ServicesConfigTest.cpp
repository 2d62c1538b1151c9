/*
 * Checks the table of game service ids: the shipped one must read, and a table with a missing,
 * malformed, repeated or unknown entry must be refused. The parameterized test takes a function
 * from each case, lets it damage a fresh copy of the shipped JSON, and tries both the section
 * reader and the full load.
 */
#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/config/ServicesConfig.h"

namespace game {
namespace {

using json = nlohmann::ordered_json;

json Shipped() {
  std::string error;
  const auto config = LoadConfig(DefaultConfigPath(), error);
  EXPECT_TRUE(config) << error;
  return config ? config->raw : json::object();
}

TEST(ServicesConfig, TheShippedConfigurationHasEveryConstantOnce) {
  ServicesConfig c;
  std::string error;
  ASSERT_TRUE(ReadServicesConfig(Shipped(), c, error)) << error;
  // Ids and names share one index, so slot 14 must hold the value configured under the name in
  // slot 14. A shift in either table would break the pair.
  EXPECT_EQ(c.ids[14], "skyfold.achievement.critique");
  EXPECT_EQ(GameServiceIds::kNames[14], "achievement_critique");
}

struct BadCase {
  const char* what;
  // A function and not a pointer with a value, because some cases erase keys or copy one entry
  // onto another.
  std::function<void(json&)> spoil;
  const char* key;  // the error must name it
};

// GoogleTest finds this through the namespace of BadCase and prints the label for a case, where it
// would otherwise dump raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.what;
}

class ServicesConfigBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(ServicesConfigBad, FailsTheLoadNamingTheKey) {
  json raw = Shipped();
  GetParam().spoil(raw);
  ServicesConfig c;
  std::string error;
  EXPECT_FALSE(ReadServicesConfig(raw, c, error));
  // Has to come before the full load below, which is handed the same error string.
  EXPECT_NE(error.find(GetParam().key), std::string::npos) << error;
  EXPECT_FALSE(ConfigFromJson(raw, error)) << "a bad section stops the game before it starts";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServicesConfigBad,
    ::testing::Values(
        BadCase{"missing", [](json& j) { j.erase("gameServices"); }, "gameServices"},
        BadCase{"not an object", [](json& j) { j["gameServices"] = 3; }, "gameServices"},
        BadCase{"a constant missing",
                [](json& j) { j["gameServices"].erase("achievement_uncharted"); },
                "gameServices.achievement_uncharted"},
        BadCase{"not a string", [](json& j) { j["gameServices"]["achievement_critique"] = 7; },
                "gameServices.achievement_critique"},
        BadCase{"a blank in it", [](json& j) { j["gameServices"]["achievement_critique"] = "a b"; },
                "gameServices.achievement_critique"},
        BadCase{"empty", [](json& j) { j["gameServices"]["achievement_critique"] = ""; },
                "gameServices.achievement_critique"},
        BadCase{"two alike",
                [](json& j) {
                  // Copies an id that is valid by itself, so only the repetition can be at fault.
                  // The error is expected under the key that received the copy.
                  j["gameServices"]["achievement_collector_initiate"] =
                      j["gameServices"]["achievement_critique"];
                },
                "gameServices.achievement_collector_initiate"},
        BadCase{"an unknown name", [](json& j) { j["gameServices"]["achievement_typo"] = "x"; },
                "gameServices.achievement_typo"}));

}  // namespace
}  // namespace game
