#include <gtest/gtest.h>

#include "FlightFixture.h"
#include "game/player/PlaneRespawnDestroyer.h"

namespace game {
namespace {

using engine::Vec3;

using PlaneRespawnDestroyerTest = FlightFixture;

TEST_F(PlaneRespawnDestroyerTest, ARespawnObjectLivesUntilTheFirstFrameOfARestart) {
  BuildFlight();
  StartRun();
  engine::GameObject& model = world.Instantiate(pm->PlayerRespawn, scene.player->Position(),
                                                engine::Identity(), scene.player);
  gm->EarlyRestart = false;
  Tick(10);
  ASSERT_EQ(world.Find("PlayerRespawn(Clone)"), &model);
  gm->EarlyRestart = true;
  Tick();
  EXPECT_EQ(world.Find("PlayerRespawn(Clone)"), nullptr);
}

// Disabled while the engine's end-of-frame destruction drops every second
// object destroyed in the same frame: the burst and the model go together here.
TEST_F(PlaneRespawnDestroyerTest, RespawnObjectsGoAtTheFirstFrameOfARestart) {
  BuildFlight();
  StartRun();
  KillPaperPlane();
  const double t0 = Now();
  pm->Retry();
  RunUntil(t0, 1.0);
  ASSERT_NE(world.Find("PlayerRespawn(Clone)"), nullptr);
  ASSERT_NE(world.Find("RespawnParticleSystem(Clone)"), nullptr);
  gm->EarlyRestart = true;
  Tick();
  EXPECT_EQ(world.Find("PlayerRespawn(Clone)"), nullptr);
  EXPECT_EQ(world.Find("RespawnParticleSystem(Clone)"), nullptr);
}

}  // namespace
}  // namespace game
