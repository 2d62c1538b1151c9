/*
 * Checks a link opener that keeps each accepted address until a caller collects it, either in
 * front of another service or on its own. Open() adds to the list; Take() hands it over, empties
 * it and returns how many addresses were dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LinksTap.h"
#include "engine/Log.h"
#include "engine/RecordingDevices.h"

namespace engine {
namespace {

TEST(LinksTapTest, KeepsWhatTheServiceBehindOpenedAndPassesEveryRequestOn) {
  Log::SetEcho(false);
  RecordingLinks behind;
  LinksTap tap(&behind);
  EXPECT_TRUE(tap.Open("https://skyfold.example/a"));
  EXPECT_FALSE(tap.Open("file:///etc/passwd"));
  EXPECT_EQ(behind.opened, (std::vector<std::string>{"https://skyfold.example/a"}));
  std::vector<std::string> out;
  EXPECT_EQ(tap.Take(out), 0u);
  EXPECT_EQ(out, (std::vector<std::string>{"https://skyfold.example/a"}));
  EXPECT_EQ(tap.Size(), 0u);
}

TEST(LinksTapTest, AloneItAcceptsOnlyWebAddresses) {
  Log::SetEcho(false);
  Log::Clear();
  LinksTap tap;
  EXPECT_TRUE(tap.Open("http://skyfold.example"));
  EXPECT_FALSE(tap.Open("mailto:someone@skyfold.example"));
  EXPECT_TRUE(Log::HasErrors());
  std::vector<std::string> out;
  tap.Take(out);
  EXPECT_EQ(out, (std::vector<std::string>{"http://skyfold.example"}));
}

TEST(LinksTapTest, DropsTheOldestWhenNobodyTakesThem) {
  // With room for two, the third address pushes out the first, so Take() reports one dropped and
  // hands over the b and c addresses.
  LinksTap tap(nullptr, 2);
  for (const char* url : {"https://a.example", "https://b.example", "https://c.example"})
    tap.Open(url);
  std::vector<std::string> out;
  EXPECT_EQ(tap.Take(out), 1u);
  EXPECT_EQ(out, (std::vector<std::string>{"https://b.example", "https://c.example"}));
}

}  // namespace
}  // namespace engine
