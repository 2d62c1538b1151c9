/*
 * Checks how the flight section is read for the two planes and how steady climb and sink speeds
 * are worked out from it. The bad cases each spoil one value of a valid section and expect an
 * error with the dotted path of that value and an untouched output. The final test needs no JSON:
 * it feeds a hand-made plane to the speed formulas.
 */
#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/config/FlightConfig.h"

namespace game {
namespace {

using json = nlohmann::ordered_json;

json Good() {
  return json::parse(R"({"flight": {
    "gravity": -9.81,
    "paperPlane": {"playerSpeed": 0.5, "mass": 1, "drag": 2.5},
    "wright": {"playerSpeed": 0.56, "mass": 1.2, "drag": 2.5}}})");
}

TEST(FlightConfigTest, ReadsTheFlightSection) {
  FlightConfig c;
  std::string error;
  ASSERT_TRUE(ReadFlightConfig(Good(), c, error)) << error;
  EXPECT_FLOAT_EQ(c.gravity, -9.81f);
  EXPECT_FLOAT_EQ(c.paperPlane.playerSpeed, 0.5f);
  EXPECT_FLOAT_EQ(c.wright.mass, 1.2f);
  EXPECT_FLOAT_EQ(c.wright.drag, 2.5f);
}

TEST(FlightConfigTest, TheShippedFileHasAValidSection) {
  std::string error;
  const auto config = LoadConfig(DefaultConfigPath(), error);
  ASSERT_TRUE(config) << error;
  FlightConfig c;
  EXPECT_TRUE(ReadFlightConfig(config->raw, c, error)) << error;
}

TEST(FlightConfigTest, ABadValueIsRefusedWithAnErrorNamingItsKey) {
  struct Case {
    const char* pointer;  // JSON pointer of the value to change
    json value;
    const char* key;  // must appear in the error
  };
  // Gravity has to point down, so 3 is refused. Speed, mass and drag must be above 0; the steady
  // speeds divide by drag. The 1e9 case shows that drag has an upper limit as well.
  const Case cases[] = {
      {"/flight/gravity", 3, "flight.gravity"},
      {"/flight/gravity", "down", "flight.gravity"},
      {"/flight/paperPlane/playerSpeed", 0, "flight.paperPlane.playerSpeed"},
      {"/flight/paperPlane/playerSpeed", -1, "flight.paperPlane.playerSpeed"},
      {"/flight/paperPlane/mass", 0, "flight.paperPlane.mass"},
      {"/flight/paperPlane/drag", 0, "flight.paperPlane.drag"},
      {"/flight/wright/drag", -2, "flight.wright.drag"},
      {"/flight/wright/drag", 1e9, "flight.wright.drag"},
      {"/flight/wright/mass", nullptr, "flight.wright.mass"},
      {"/flight/wright", 4, "flight.wright"},
      {"/flight", json::array(), "flight"},
  };
  for (const Case& c : cases) {
    json raw = Good();
    raw[json::json_pointer(c.pointer)] = c.value;
    FlightConfig out;
    // Good holds -9.81, so a partly written result would replace this marker and show up below.
    out.gravity = 1234;
    std::string error;
    EXPECT_FALSE(ReadFlightConfig(raw, out, error)) << c.pointer;
    // The match is on the start of the path, so for the key "flight" an error about a value inside
    // the section would pass too.
    EXPECT_NE(error.find(std::string("config: ") + c.key), std::string::npos) << error;
    EXPECT_FLOAT_EQ(out.gravity, 1234) << "left untouched on failure: " << c.pointer;
  }
}

TEST(FlightConfigTest, AMissingKeyIsNamed) {
  for (const char* pointer : {"/flight/gravity", "/flight/paperPlane/drag", "/flight/wright"}) {
    json raw = Good();
    const json::json_pointer p(pointer);
    // Erasing needs the parent object: "/flight/paperPlane/drag" splits into the parent
    // "/flight/paperPlane" and the last part "drag".
    raw[p.parent_pointer()].erase(p.back());
    FlightConfig out;
    std::string error;
    EXPECT_FALSE(ReadFlightConfig(raw, out, error)) << pointer;
    // Skipping the leading slash and swapping the rest for dots turns "/flight/paperPlane/drag"
    // into "flight.paperPlane.drag", the form used in errors.
    std::string key = std::string(pointer + 1);
    for (char& ch : key)
      if (ch == '/') ch = '.';
    EXPECT_NE(error.find(key), std::string::npos) << error;
  }
  FlightConfig out;
  std::string error;
  EXPECT_FALSE(ReadFlightConfig(json::object(), out, error));
  EXPECT_NE(error.find("config: flight"), std::string::npos) << error;
}

TEST(FlightConfigTest, SteadySpeedsFollowFromImpulseGravityMassAndDrag) {
  // Climbing: 0.5 / 0.02 is 25, less 9.81 leaves 15.19, and dividing by 2.5 gives 6.076. Sinking:
  // -17.81 / 2.5 is -7.124.
  const PlaneFlightConfig p{.playerSpeed = 0.5f, .mass = 1, .drag = 2.5f};
  // (0.5 / 0.02 - 9.81) / 2.5 and (-9.81 - 8) / 2.5
  EXPECT_NEAR(TerminalClimbSpeed(p, -9.81f, 0.02f), 6.076f, 1e-3);
  EXPECT_NEAR(TerminalSinkSpeed(p, -9.81f), -7.124f, 1e-3);
}

}  // namespace
}  // namespace game
