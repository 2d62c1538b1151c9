/*
 * Registers the game's console commands on a bare world with recording devices and checks that
 * they answer. Each line goes through Exec, which hands back the console's error text, so an empty
 * string means success.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/Audio.h"
#include "engine/AudioTap.h"
#include "engine/Console.h"
#include "engine/HapticsTap.h"
#include "engine/Log.h"
#include "engine/RecordingDevices.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/scene/GameCommands.h"

namespace game {
namespace {

class GameCommandsTest : public ::testing::Test {
 protected:
  GameCommandsTest() { engine::Log::SetEcho(false); }
  ~GameCommandsTest() override { engine::Log::SetEcho(true); }

  // Only the error is returned; what the command prints to the stream is dropped.
  std::string Exec(const std::string& line) {
    std::ostringstream out;
    return console.Execute(line, out);
  }

  // Order matters here: the taps point at the devices and the console refers to the world, so each
  // is declared after what it uses and destroyed before it.
  engine::RecordingAudioDevice audio;
  engine::RecordingHaptics haptics;
  engine::AudioTap audioTap{&audio};
  engine::HapticsTap hapticsTap{&haptics};
  engine::World world;
  engine::Console console{world, 60};
};

TEST_F(GameCommandsTest, EveryFrontEndGetsTheDeviceAndGameCommandsFromOneCall) {
  // A search from position 0 backwards can match only at the start, so a result of 0 means the
  // error begins with these words.
  for (const char* line : {"sounds", "haptics", "mixer", "touch 0", "pools", "children Nobody"})
    EXPECT_EQ(Exec(line).rfind("unknown command", 0), 0u) << line << " is there already";
  ASSERT_TRUE(RegisterGameCommands(console, {audioTap, hapticsTap}));
  EXPECT_EQ(Exec("sounds"), "");
  EXPECT_EQ(Exec("haptics"), "");
  EXPECT_EQ(Exec("mixer"), "");
  EXPECT_EQ(Exec("touch 0"), "");
  // Known, and answering for themselves: this world has no pooler and no such object.
  EXPECT_EQ(Exec("pools"), "pools: there is no object pooler in the scene");
  EXPECT_EQ(Exec("children Nobody"), "children: no live object named \"Nobody\"");
}

TEST_F(GameCommandsTest, RegisteringTwiceIsRefused) {
  ASSERT_TRUE(RegisterGameCommands(console, {audioTap, hapticsTap}));
  // Cleared so that the error found below can only come from the second call.
  engine::Log::Clear();
  EXPECT_FALSE(RegisterGameCommands(console, {audioTap, hapticsTap}));
  EXPECT_TRUE(engine::Log::HasErrors());
}

}  // namespace
}  // namespace game
