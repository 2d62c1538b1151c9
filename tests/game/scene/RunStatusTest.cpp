#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../player/FlightFixture.h"
#include "game/scene/PlayerScene.h"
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
      // The plane's Home raises EarlyRestart and clears Dead; the flag stays
      // raised all the way back and in the menu.
      {{.startGame = false, .demo = false, .dead = false, .earlyRestart = true}, "Returning"},
      {{.startGame = false, .demo = true, .dead = false, .earlyRestart = true}, "Menu"},
      // A respawn while the tower still slows: the death's Dead stays raised.
      {{.startGame = true, .demo = false, .dead = true, .earlyRestart = true}, "Respawning"},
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

// The game-over panel's two ways on, with the real scene's bindings.
class RunStatusSceneTest : public FlightFixture {
 protected:
  std::string State() { return RunStatus(world, 0)["status"]["state"].get<std::string>(); }
  void DieAndTap(engine::Button* button) {
    gm->GameStart();
    pm->StartGame();
    Tick(30);
    KillPaperPlane();
    gm->CylinderStopLerp();
    ASSERT_EQ(State(), "Dying");
    scene.gameOverPanel->SetActive(true);  // as the collision control shows it
    world.GetInput().QueueTap(button->Object().Id());
    Tick();
  }
};

// Home leaves EarlyRestart raised in the menu, as the plane's Home raises it.
TEST_F(RunStatusSceneTest, AfterHomeTheLineReadsReturningThenMenu) {
  BuildFlight();
  DieAndTap(scene.homeButton);
  const double t0 = Now();
  EXPECT_EQ(State(), "Returning");
  RunUntil(t0, 1.1);
  ASSERT_TRUE(gm->EarlyRestart);
  EXPECT_EQ(State(), "Menu");
  Tick(120);
  EXPECT_EQ(State(), "Menu");
}

TEST_F(RunStatusSceneTest, ARetryReadsRespawningUntilThePlaneFlies) {
  BuildFlight();
  DieAndTap(scene.retryButton);
  const double t0 = Now();
  RunUntil(t0, 0.75);
  EXPECT_EQ(State(), "Respawning");
  RunUntil(t0, 2.0);
  EXPECT_EQ(State(), "Respawning");
  RunUntil(t0, 3.1);
  EXPECT_EQ(State(), "Playing");
}

}  // namespace
}  // namespace game
