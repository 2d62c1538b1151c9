/*
 * Runs the tower's console commands as text and checks their exact JSON output or error. SetUp()
 * registers the commands and builds a world with a pooler, and Run() passes a line to
 * Console::Execute(), which writes output to a stream and returns the error text. An empty error
 * means success. Tests that need a chunk or slider add it to the live world first.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TowerFixture.h"
#include "engine/Console.h"
#include "game/tower/TowerCommands.h"

namespace game {
namespace {

using testing::PlainTemplate;

class TowerCommandsTest : public ::testing::Test {
 protected:
  engine::World world;
  engine::Console console{world, 60};
  ObjectPooler* pooler = nullptr;

  void SetUp() override {
    engine::Log::SetEcho(false);
    ASSERT_TRUE(RegisterTowerCommands(console));
    world.BeginBuild();
    pooler = &world.CreateObject("ObjectPooler").AddComponent<ObjectPooler>();
    // The repeated name and the Mines entry are deliberate. The pools command lists
    // StaticCubeSmall once, with the first entry's size of 3, and leaves Mines out.
    pooler->Pools = {{"StaticCubeSmall", PlainTemplate("a", "Obstacle"), 3},
                     {"Crystals", PlainTemplate("b", "Crystal"), 2},
                     {"StaticCubeSmall", PlainTemplate("c", "Obstacle"), 9},
                     {"Mines", PlainTemplate("d", "Mine"), 4}};
    world.EndBuild();
    world.Tick(1.0f / 60);
  }

  std::string Run(const std::string& line, std::string* error = nullptr) {
    std::ostringstream out;
    const std::string e = console.Execute(line, out);
    // The caller may pass no error pointer when only the output matters.
    if (error) *error = e;
    return out.str();
  }
};

TEST_F(TowerCommandsTest, ChildrenListsTheDirectChildrenInOrder) {
  engine::GameObject& chunk = world.CreateObject("Chunk1");
  chunk.SetPosition({0, 10, 0});
  // Positions are printed in world space: the chunk's height of 10 plus the local -17.25 gives
  // -7.25.
  world.CreateObject("Seat0", &chunk).SetLocalPosition({4.5f, -17.25f, 0});
  engine::GameObject& grand = world.CreateObject("Point0", &chunk);
  world.CreateObject("Deeper", &grand);  // not a direct child
  // The spawn position is already in world space, so the copy is listed at (1, 2, 3) although its
  // parent stands at height 10.
  pooler->SpawnObstacleFromPool("StaticCubeSmall", {1, 2, 3}, engine::Identity(), &chunk);
  std::string error;
  const std::string out = Run("children Chunk1", &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(out,
            R"({"children":{"Chunk1":[)"
            R"({"name":"Seat0","tag":"Untagged","active":true,"pos":[4.5,-7.25,0.0]},)"
            R"({"name":"Point0","tag":"Untagged","active":true,"pos":[0.0,10.0,0.0]},)"
            R"({"name":"StaticCubeSmall","tag":"Obstacle","active":true,"pos":[1.0,2.0,3.0]}]}})"
            "\n");
  // An inactive child stays in the list and only its flag changes.
  grand.SetActive(false);
  EXPECT_NE(Run("children Chunk1").find(R"("name":"Point0","tag":"Untagged","active":false)"),
            std::string::npos);
}

TEST_F(TowerCommandsTest, ChildrenOfAnUnknownOrMissingNameIsAnError) {
  std::string error;
  // A failed command writes nothing to the output, so a reader never gets partial JSON.
  EXPECT_EQ(Run("children Nowhere", &error), "");
  EXPECT_NE(error.find("Nowhere"), std::string::npos);
  Run("children", &error);
  EXPECT_NE(error, "");
  // A script stops at the bad line with the console's usual message and status.
  std::istringstream script("children Nowhere\n");
  std::ostringstream out, err;
  EXPECT_EQ(console.Run(script, out, err), engine::Console::kExitError);
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix.
  EXPECT_EQ(err.str().rfind("skyfold: line 1: ", 0), 0u) << err.str();
}

TEST_F(TowerCommandsTest, PoolsListsEveryBuiltPoolWithItsSizeInPoolOrder) {
  std::string error;
  EXPECT_EQ(Run("pools", &error), "{\"pools\":{\"StaticCubeSmall\":3,\"Crystals\":2}}\n");
  EXPECT_EQ(error, "");
}

TEST(TowerCommands, PoolsWithoutAPoolerIsAnError) {
  engine::World world;
  engine::Console console{world, 60};
  ASSERT_TRUE(RegisterTowerCommands(console));
  std::ostringstream out;
  // This world never gets a pooler, so the command must report an error instead of an empty list.
  EXPECT_NE(console.Execute("pools", out), "");
  EXPECT_FALSE(RegisterTowerCommands(console));  // the names are taken now
}

TEST_F(TowerCommandsTest, SliderPrintsTheValueAndMaximumOfTheLiveSliderObject) {
  auto& bar = world.CreateObject("StageSlider").AddComponent<engine::Slider>();
  bar.maxValue = 180.5f;
  bar.SetValue(12.25f);
  EXPECT_EQ(Run("slider StageSlider"),
            "{\"slider\":{\"StageSlider\":{\"value\":12.25,\"max\":180.5}}}\n");
  std::string error;
  Run("slider Nowhere", &error);
  EXPECT_NE(error.find("no live object"), std::string::npos) << error;
  // An object that exists but has no slider gets a different message from a name that is not
  // found.
  Run("slider ObjectPooler", &error);
  EXPECT_NE(error.find("has no slider"), std::string::npos) << error;
  Run("slider", &error);
  EXPECT_EQ(error, "usage: slider NAME");
  // Switching the object off makes the same command that worked above fail.
  bar.Object().SetActive(false);
  Run("slider StageSlider", &error);
  EXPECT_NE(error, "") << "only live objects";
}

}  // namespace
}  // namespace game
