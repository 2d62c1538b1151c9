/*
 * Checks that the links command prints the opened links as one line of JSON and empties the list
 * as it does so. Links go through a tap laid over a recording device, and the command reads from
 * that tap.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Console.h"
#include "engine/LinksTap.h"
#include "engine/Log.h"
#include "engine/RecordingDevices.h"
#include "engine/World.h"
#include "game/menus/MenuCommands.h"

namespace game {
namespace {

TEST(MenuCommandsTest, LinksListsWhatWasOpenedSinceTheLastLinks) {
  engine::Log::SetEcho(false);
  engine::World world;
  engine::Console console(world, 60);
  engine::RecordingLinks recording;
  engine::LinksTap tap(&recording);
  ASSERT_TRUE(RegisterMenuCommands(console, tap));
  EXPECT_FALSE(RegisterMenuCommands(console, tap));  // the name is taken now

  // Returns the printed output; the error text is handed over only when the caller passes a string
  // for it.
  auto run = [&](const std::string& line, std::string* error = nullptr) {
    std::ostringstream out;
    const std::string e = console.Execute(line, out);
    if (error) *error = e;
    return out.str();
  };
  EXPECT_EQ(run("links"), "{\"links\":[]}\n");
  tap.Open("https://skyfold.example/a");
  tap.Open("file:///etc/passwd");  // refused: not listed
  tap.Open("http://skyfold.example/b");
  EXPECT_EQ(run("links"),
            "{\"links\":[\"https://skyfold.example/a\",\"http://skyfold.example/b\"]}\n");
  EXPECT_EQ(run("links"), "{\"links\":[]}\n");
  std::string error;
  // An extra argument is refused with the usage line.
  run("links now", &error);
  EXPECT_EQ(error, "usage: links");
}

}  // namespace
}  // namespace game
