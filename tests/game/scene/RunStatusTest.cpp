#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene/RunStatus.h"

namespace game {
namespace {

// Stand-ins that register the fields the status line reads, under the names
// the real classes use; the line must work from whatever fields exist.
class FakeManager final : public engine::Component {
  SKY_COMPONENT(GameManager)
 public:
  int Score = 0;
  float CylinderSpeed = 10;
  bool StartGame = false, Demo = true, Dead = false, Restart = false, EarlyRestart = false;
  bool Boost = false, Fever = false;
  void Reflect(engine::Reflector& r) override {
    r.Field("Score", Score);
    r.Field("CylinderSpeed", CylinderSpeed);
    r.Field("StartGame", StartGame);
    r.Field("Demo", Demo);
    r.Field("Dead", Dead);
    r.Field("Restart", Restart);
    r.Field("EarlyRestart", EarlyRestart);
    r.Field("Boost", Boost);
    r.Field("Fever", Fever);
  }
};

class FakeChunk final : public engine::Component {
  SKY_COMPONENT(CylinderMove)
};

TEST(RunStatusTest, StatesFollowTheRunFlags) {
  struct Case {
    RunFlags flags;
    std::string state;
  };
  const std::vector<Case> cases = {
      {{.startGame = false, .demo = true}, "Menu"},
      {{.startGame = true, .demo = false}, "Playing"},
      {{.startGame = true, .demo = false, .dead = true}, "Dying"},
      {{.startGame = false, .demo = false, .dead = true}, "Stopped"},
      {{.startGame = false, .demo = false, .dead = true, .earlyRestart = true}, "Respawning"},
      {{.startGame = false, .demo = false, .dead = true, .restart = true}, "Respawning"},
      {{.startGame = false, .demo = false, .dead = false}, "Returning"},
      // A return to the menu after a death without the plane going home.
      {{.startGame = false, .demo = true, .dead = true}, "Menu"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunStateName(c.flags), c.state) << c.state;
}

TEST(RunStatusTest, AnEmptySceneStillGivesALine) {
  engine::World world;
  const engine::Json line = RunStatus(world, 3);
  EXPECT_EQ(line.dump(), R"({"status":{"time":3,"state":null,"chunks":[]}})");
}

TEST(RunStatusTest, ReadsTheManagerAndTheLiveChunks) {
  engine::World world;
  auto& manager = world.CreateObject("GameManager").AddComponent<FakeManager>();
  manager.StartGame = true;
  manager.Demo = false;
  manager.Score = 17;
  manager.CylinderSpeed = 25;
  manager.Fever = true;
  for (int i = 1; i <= 3; ++i) {
    auto& chunk = world.CreateObject("Chunk" + std::to_string(i));
    chunk.AddComponent<FakeChunk>();
    chunk.SetPosition(engine::Vec3(0, float(i) * 10.004f, 0));
    if (i == 2) chunk.SetActive(false);
  }
  const engine::Json line = RunStatus(world, 12);
  EXPECT_EQ(line.dump(), R"({"status":{"time":12,"state":"Playing","score":17,"speed":25.0,)"
                         R"("modes":["Fever"],"chunks":[{"name":"Chunk1","y":10.0},)"
                         R"({"name":"Chunk3","y":30.01}]}})");
}

}  // namespace
}  // namespace game
