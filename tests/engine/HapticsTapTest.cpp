/*
 * Checks that a haptics tap notes each pulse length, passes it to the device behind it if there is
 * one, and gives the notes out once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/HapticsTap.h"
#include "engine/RecordingDevices.h"

namespace engine {
namespace {

TEST(HapticsTapTest, RecordsPulsesAndPassesThemOn) {
  RecordingHaptics device;
  HapticsTap tap(&device);
  tap.Vibrate(5);
  tap.Vibrate(40);
  EXPECT_EQ(device.pulses, (std::vector<int>{5, 40}));
  std::vector<int> pulses;
  EXPECT_EQ(tap.Take(pulses), 0u);
  EXPECT_EQ(pulses, (std::vector<int>{5, 40}));
  pulses.clear();
  tap.Take(pulses);
  EXPECT_TRUE(pulses.empty());
}

TEST(HapticsTapTest, KeepsTheNewestWhenFull) {
  HapticsTap tap(nullptr, 2);
  for (int ms : {1, 2, 3, 4}) tap.Vibrate(ms);
  std::vector<int> pulses;
  EXPECT_EQ(tap.Take(pulses), 2u);
  EXPECT_EQ(pulses, (std::vector<int>{3, 4}));
  tap.Vibrate(9);
  pulses.clear();
  // The earlier Take returned 2 for the lost pulses 1 and 2; that count starts again from zero
  // afterwards.
  EXPECT_EQ(tap.Take(pulses), 0u);
  EXPECT_EQ(pulses, std::vector<int>{9});
}

}  // namespace
}  // namespace engine
