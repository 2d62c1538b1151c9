#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/SdlHaptics.h"

namespace platform {
namespace {

// These describe the machine with no rumble device, the usual desktop; one
// with a pad plugged in would feel them instead.
class SdlHapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (haptics_.HasDevice()) GTEST_SKIP() << "a rumble device is plugged in";
  }
  SdlHaptics haptics_;
};

TEST_F(SdlHapticsTest, PulsesWithNowhereToGoAreKeptAsAskedFor) {
  for (int ms : {40, 0, -5, 15, 100000}) haptics_.Vibrate(ms);
  EXPECT_EQ(haptics_.Pulses(), (std::vector<int>{40, 15, 100000}));
  haptics_.ClearPulses();
  EXPECT_TRUE(haptics_.Pulses().empty());
}

TEST_F(SdlHapticsTest, OnlyTheLatestPulsesAreKept) {
  const int total = int(SdlHaptics::kKeptPulses) + 44;
  for (int i = 1; i <= total; ++i) haptics_.Vibrate(i);
  ASSERT_EQ(haptics_.Pulses().size(), SdlHaptics::kKeptPulses);
  EXPECT_EQ(haptics_.Pulses().front(), 45);
  EXPECT_EQ(haptics_.Pulses().back(), total);
}

}  // namespace
}  // namespace platform
