/*
 * Runs console lines against a world whose audio and haptics services are recording taps, and
 * compares the JSON printed. SetUp connects the taps to the world before registering the commands
 * on the console. The sounds and haptics commands drain their tap, so what a call returns depends
 * on the calls before it, while mixer reads the current state.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/AudioTap.h"
#include "engine/Console.h"
#include "engine/DeviceCommands.h"
#include "engine/HapticsTap.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/World.h"

namespace engine {
namespace {

class DeviceCommandsTest : public ::testing::Test {
 protected:
  // The taps are declared before the world, which holds pointers to them, so they are destroyed
  // after it.
  AudioTap sounds;
  HapticsTap haptics;
  World world;
  Console console{world, 60};

  void SetUp() override {
    Log::SetEcho(false);
    // The log is shared by the whole process; clearing it keeps an earlier test's errors out of
    // HasErrors.
    Log::Clear();
    world.services.audio = &sounds;
    world.services.haptics = &haptics;
    ASSERT_TRUE(AddDeviceCommands(console, sounds, haptics));
  }
  // Runs one line that must print exactly one JSON line, and returns it parsed.
  Json Run(const std::string& line) {
    std::ostringstream out;
    const std::string error = console.Execute(line, out);
    EXPECT_EQ(error, "") << line;
    const std::string text = out.str();
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    // With exceptions off, malformed text gives a discarded value, which fails the caller's
    // comparison instead of throwing.
    return Json::parse(text, nullptr, false);
  }
  // Returns the error for the caller to compare, and insists that a failed command prints nothing.
  std::string Fail(const std::string& line) {
    std::ostringstream out;
    const std::string error = console.Execute(line, out);
    EXPECT_EQ(out.str(), "") << line;
    return error;
  }
};

// The SFX source is created first but plays second, so the list follows the order of playing. No
// Tick is needed: plays are recorded at once.
TEST_F(DeviceCommandsTest, SoundsListsPlaysSinceTheLastCall) {
  const Json none = Json::parse(R"({"sounds": []})");
  EXPECT_EQ(Run("sounds"), none);
  auto& sfx = world.CreateObject("SFXSource").AddComponent<AudioSource>();
  auto& music = world.CreateObject("Music Source").AddComponent<AudioSource>();
  music.clip = MakeClip("MenuMusic", 100, std::vector<float>(100));
  music.loop = true;
  music.Play();
  sfx.PlayOneShot(MakeClip("Loss", 100, std::vector<float>(10)));
  EXPECT_EQ(Run("sounds"),
            Json::parse(R"({"sounds": [["Music Source", "MenuMusic"], ["SFXSource", "Loss"]]})"));
  EXPECT_EQ(Run("sounds"), none);
}

TEST_F(DeviceCommandsTest, HapticsListsPulsesSinceTheLastCall) {
  world.services.haptics->Vibrate(5);
  world.services.haptics->Vibrate(30);
  EXPECT_EQ(Run("haptics"), Json::parse(R"({"haptics": [5, 30]})"));
  EXPECT_EQ(Run("haptics"), Json::parse(R"({"haptics": []})"));
}

TEST_F(DeviceCommandsTest, MixerShowsTheExposedVolumes) {
  world.Mixer().SetFloat("MusicVolume", -80);
  world.Mixer().SetFloat("SFXVolume", -6.5f);
  const Json mixer = Run("mixer");
  // MasterVolume was never set and still appears, as 0.0. The other values are exact in float, so
  // the text can be compared whole.
  EXPECT_EQ(mixer.dump(), R"({"mixer":{"MasterVolume":0.0,"MusicVolume":-80.0,"SFXVolume":-6.5}})");
}

TEST_F(DeviceCommandsTest, CommandsTakeNoArguments) {
  EXPECT_EQ(Fail("sounds all"), "usage: sounds");
  EXPECT_EQ(Fail("haptics 1"), "usage: haptics");
  EXPECT_EQ(Fail("mixer MasterVolume"), "usage: mixer");
}

// SetUp has already registered these names, so this second call is refused and logged.
TEST_F(DeviceCommandsTest, NamesAreNotTakenTwice) {
  EXPECT_FALSE(AddDeviceCommands(console, sounds, haptics));
  EXPECT_TRUE(Log::HasErrors());
}

}  // namespace
}  // namespace engine
