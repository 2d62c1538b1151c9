/*
 * Types lines into a real console and checks what the ads and clock commands print, what error
 * they return and how they change the local ad network and the shifted clock. The fixture
 * registers the commands on the same network and clock that the world's services use, so a typed
 * command also reaches the ads manager. Tests that need advertisements build the scene first and
 * then let game time pass, because a load takes 1 s.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "AdsFixture.h"
#include "engine/Console.h"
#include "game/services/AdsCommands.h"
#include "support/TestDoubles.h"

namespace game {
namespace {

class AdsCommandsTest : public AdsFixture {
 protected:
  engine::Console console{world, 60};

  void SetUp() override {
    AdsFixture::SetUp();
    // A fatal failure here makes gtest skip the test body, so no test runs against a console that
    // lacks the commands.
    ASSERT_TRUE(RegisterAdsCommands(console, network, clock));
  }
  // Returns the printed text and hands the error out through the pointer, where an empty string
  // means success. Without a pointer the error is dropped.
  std::string Run(const std::string& line, std::string* error = nullptr) {
    std::ostringstream out;
    const std::string e = console.Execute(line, out);
    if (error) *error = e;
    return out.str();
  }
};

TEST_F(AdsCommandsTest, AdsPrintsBothAdvertisementsStatesAndTheFill) {
  EXPECT_EQ(Run("ads"), R"({"ads":{"interstitial":"none","rewarded":"none","fill":1.0}})"
                        "\n");
  BuildAds();
  EXPECT_EQ(Run("ads"), R"({"ads":{"interstitial":"none","rewarded":"loading","fill":1.0}})"
                        "\n");
  am->RequestInterstitial();
  // Loads take 1 s, so 1.1 s covers both the rewarded request made at start and the later
  // interstitial one.
  RunUntil(Now(), 1.1);
  EXPECT_EQ(Run("ads"), R"({"ads":{"interstitial":"loaded","rewarded":"loaded","fill":1.0}})"
                        "\n");
  am->ShowRewardedAd();
  EXPECT_EQ(Run("ads"), R"({"ads":{"interstitial":"loaded","rewarded":"showing","fill":1.0}})"
                        "\n");
}

TEST_F(AdsCommandsTest, FillWatchAndCloseDriveTheNetwork) {
  BuildAds();
  std::string error;
  EXPECT_EQ(Run("ads fill 0.25", &error), "");
  EXPECT_EQ(error, "");
  EXPECT_EQ(network.Fill(), 0.25f);
  EXPECT_NE(Run("ads").find(R"("fill":0.25)"), std::string::npos);

  Run("ads watch", &error);
  EXPECT_EQ(error, "ads watch: no advertisement is on screen");
  // At a fill of 0.25 the next load could fail, and showing an advertisement that has not loaded
  // does nothing.
  network.SetFill(1);
  am->RequestRewardedAd();
  RunUntil(Now(), 1.1);
  const int before = gm->TotalCrystalsCollected;
  am->ShowRewardedAd();
  Tick();
  Run("ads watch", &error);
  EXPECT_EQ(error, "");
  Tick();
  EXPECT_GT(gm->TotalCrystalsCollected, before);

  // Closing an advertisement requests its replacement at once, which needs this second to load
  // before it can be shown.
  RunUntil(Now(), 1.1);
  am->ShowRewardedAd();
  Tick();
  const int after = gm->TotalCrystalsCollected;
  Run("ads close", &error);
  EXPECT_EQ(error, "");
  Tick();
  EXPECT_EQ(gm->TotalCrystalsCollected, after);
}

TEST_F(AdsCommandsTest, BadArgumentsAreErrors) {
  const char* usage = "usage: ads fill P (a number from 0 to 1)";
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"ads fill", usage},
      {"ads fill 1.5", usage},
      {"ads fill -0.1", usage},
      {"ads fill half", usage},
      {"ads fill 0.5 0.5", usage},
      {"ads show", "usage: ads [fill P | watch | close]"},
      {"ads close now", "usage: ads close"},
      {"ads close", "ads close: no advertisement is on screen"},
      {"clock", "usage: clock S (seconds, negative to go back)"},
      {"clock soon", "usage: clock S (seconds, negative to go back)"},
      {"clock 1e20", "usage: clock S (seconds, negative to go back)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Run(c.line, &error), "") << c.line;
    EXPECT_EQ(error, c.error) << c.line;
  }
  EXPECT_EQ(network.Fill(), 1);
  EXPECT_EQ(clock.ShiftMs(), 0);
}

TEST_F(AdsCommandsTest, ClockMovesTheDeviceClockAndPrintsTheReading) {
  const double start = Reading();
  EXPECT_EQ(Run("clock 600"), "{\"clock\":" + engine::Json(start + 600).dump() + "}\n");
  Run("clock -3600.5");
  // Shifts add up: 600 - 3600.5 = -3000.5.
  EXPECT_DOUBLE_EQ(Reading(), start - 3000.5);
  EXPECT_EQ(deviceClock.now, engine::FixedClock().now);  // the machine's clock is untouched
}

// Each step is bounded by the command; the running total must be too, or
// repeated shifts run it past int64 and the clock wraps to minus 9e15 s.
TEST_F(AdsCommandsTest, RepeatedClockShiftsStopAtTheBoundInsteadOfWrapping) {
  const double start = Reading();
  for (const char* step : {"3.2e10", "-3.2e10"}) {
    SCOPED_TRACE(step);
    const bool forward = step[0] != '-';
    // Unbounded, 400,000 steps of 3.2e13 ms would reach 1.28e19, past the int64 limit of about
    // 9.22e18.
    for (int i = 0; i < 400'000; ++i) clock.Shift(forward ? 32'000'000'000'000 : -32'000'000'000'000);
    Run(std::string("clock ") + step);
    const int64_t bound = 32'000'000'000'000;  // the one step the command allows, in ms
    EXPECT_EQ(clock.ShiftMs(), forward ? bound : -bound);
    EXPECT_NEAR(Reading(), start + (forward ? 3.2e10 : -3.2e10), 1);
  }
}

}  // namespace
}  // namespace game
