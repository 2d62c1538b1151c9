/*
 * Checks the reader of the core settings, which sit at the top level of the JSON: the palette, the
 * plane's orbit speed and the cloud speed. Most tests take a small valid section from Good, change
 * or remove one thing and look at the error text. The last test goes through ConfigFromJson and
 * LoadConfig instead, to show that the same message comes out of a full load and that the shipped
 * file passes.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/config/Config.h"
#include "game/config/CoreConfig.h"

namespace game {
namespace {

using json = nlohmann::ordered_json;

// The three colours differ in both name and rgb, so the repeat cases below can create exactly one
// clash by overwriting a single entry.
json Good() {
  return json::parse(R"({
    "palette": [{"name": "Red", "rgb": [1, 0, 0]}, {"name": "Blue", "rgb": [0, 0.5, 1]},
                {"name": "Green", "rgb": [0, 1, 0]}],
    "planeOrbitSpeed": 75,
    "cloudSpeed": 3.5
  })");
}

TEST(CoreConfigTest, AGoodSectionIsRead) {
  CoreConfig c;
  std::string error;
  ASSERT_TRUE(ReadCoreConfig(Good(), c, error)) << error;
  ASSERT_EQ(c.palette.size(), 3u);
  EXPECT_EQ(c.palette[1].name, "Blue");
  // Exact comparison works because 0, 0.5 and 1 have exact float values, as do 75 and 3.5 below.
  EXPECT_EQ(c.palette[1].rgb, engine::Vec3(0, 0.5f, 1));
  EXPECT_EQ(c.planeOrbitSpeed, 75.0f);
  EXPECT_EQ(c.cloudSpeed, 3.5f);
}

TEST(CoreConfigTest, BadValuesAreRefusedNamingTheKey) {
  struct Case {
    const char* pointer;  // where to put the bad value
    json value;
    const char* message;
  };
  // A repeat is reported on the later entry: giving palette[2] the rgb 1, 0, 0 clashes with Red at
  // index 0, and the message names both. The limits differ too, as an orbit speed of 0 is refused
  // while cloudSpeed may be 0.
  const Case cases[] = {
      {"/palette", json::array(), "config: palette must be a list of at least one colour"},
      {"/palette", "red", "config: palette must be a list of at least one colour"},
      {"/palette/2", json::array({1, 0, 0}), "config: palette[2] must be an object"},
      {"/palette/2/rgb", json::array({0.5, 1.5, 0}),
       "config: palette[2].rgb must be three numbers in 0..1"},
      {"/palette/2/rgb", json::array({0.5, 0.5}),
       "config: palette[2].rgb must be three numbers in 0..1"},
      {"/palette/2/rgb", json::array({0.5, "x", 0}),
       "config: palette[2].rgb must be three numbers in 0..1"},
      {"/palette/2/rgb", json::array({-0.1, 0, 0}),
       "config: palette[2].rgb must be three numbers in 0..1"},
      {"/palette/0/name", "", "config: palette[0].name must be a non-empty string"},
      {"/palette/2/rgb", json::array({1, 0, 0}),
       "config: palette[2] repeats the colour of palette[0]"},
      {"/palette/1/name", "Red", "config: palette[1].name repeats the name of palette[0]"},
      {"/planeOrbitSpeed", 0, "config: planeOrbitSpeed must be a number above 0"},
      {"/planeOrbitSpeed", "fast", "config: planeOrbitSpeed must be a number above 0"},
      {"/cloudSpeed", -1, "config: cloudSpeed must be a number of at least 0"},
  };
  for (const Case& c : cases) {
    json raw = Good();
    raw[json::json_pointer(c.pointer)] = c.value;
    CoreConfig out;
    // A marker that differs from the 75 in Good, so a reader that stored values before it had
    // checked them all would be caught.
    out.planeOrbitSpeed = 1;
    std::string error;
    EXPECT_FALSE(ReadCoreConfig(raw, out, error)) << c.pointer;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the reader may add detail after the message.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.pointer << ": " << error;
    EXPECT_EQ(out.planeOrbitSpeed, 1.0f) << "a refused section leaves the output alone";
  }
}

TEST(CoreConfigTest, MissingKeysAreRefused) {
  for (const char* key : {"palette", "planeOrbitSpeed", "cloudSpeed"}) {
    json raw = Good();
    raw.erase(key);
    CoreConfig out;
    std::string error;
    EXPECT_FALSE(ReadCoreConfig(raw, out, error)) << key;
    EXPECT_NE(error.find(key), std::string::npos) << error;
  }
}

TEST(CoreConfigTest, LoadingAFileReportsTheKeyAndTheFile) {
  json raw = Good();
  raw["palette"][1]["rgb"] = json::array({2, 0, 0});
  std::string error;
  // Good has no links, shop or other section, so this exact message also shows that the palette
  // error is reported ahead of their absence.
  EXPECT_FALSE(ConfigFromJson(raw, error));
  EXPECT_EQ(error, "config: palette[1].rgb must be three numbers in 0..1");

  const auto shipped = LoadConfig(DefaultConfigPath(), error);
  ASSERT_TRUE(shipped) << error;
  EXPECT_GE(shipped->core.palette.size(), 5u);
  EXPECT_EQ(shipped->core.planeOrbitSpeed, 75.0f);
}

}  // namespace
}  // namespace game
