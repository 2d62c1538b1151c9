#include <gtest/gtest.h>

#include "FlightFixture.h"
#include "game/player/RagdollDestroyer.h"

namespace game {
namespace {

using engine::Vec3;

using RagdollDestroyerTest = FlightFixture;

TEST_F(RagdollDestroyerTest, TheWreckIsThrownSidewaysAndGoesOnceUnseen) {
  BuildFlight();
  StartRun();
  const Vec3 at = scene.player->Position();
  engine::GameObject& wreck = world.Instantiate(scene.paperWreck, at, scene.player->Rotation());
  EXPECT_EQ(wreck.Name(), "QorRagdoll(Clone)");
  auto* body = wreck.GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(wreck.GetComponent<RagdollDestroyer>()->rigid, body);
  world.Tick(0.02f);
  // One step of the throw: the impulse, then the wreck's own drag.
  EXPECT_NEAR(body->velocity.x, -200 / body->mass / (1 + body->drag * 0.02f), 1e-3);
  EXPECT_TRUE(wreck.GetComponent<engine::Renderer>()->IsVisible());
  // Thrown and falling, it leaves the view within a few seconds and is gone.
  for (int i = 0; i < 600 && world.Find("QorRagdoll(Clone)"); ++i) Tick();
  EXPECT_EQ(world.Find("QorRagdoll(Clone)"), nullptr);
  EXPECT_LT(Now(), 10);
}

TEST_F(RagdollDestroyerTest, AWreckHiddenByARetryDuringPlayIsRemoved) {
  BuildFlight();
  StartRun();
  world.Instantiate(scene.paperWreck, scene.player->Position(), engine::Identity());
  const size_t before = world.Objects().size();
  KillPaperPlane();
  // Pressed on the game-over panel, inside a frame.
  scene.gameOverPanel->SetActive(true);
  world.GetInput().QueueTap(scene.retryButton->Object().Id());
  Tick();
  EXPECT_EQ(world.Find("QorRagdoll(Clone)"), nullptr);
  EXPECT_LT(world.Objects().size(), before);
}

}  // namespace
}  // namespace game
