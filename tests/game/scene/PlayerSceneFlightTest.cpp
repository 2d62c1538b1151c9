// The whole scene, flown through the touch control like a player would: the
// plane must stay in the main camera's view for a minute of play.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/hits/BoostAndShield.h"
#include "game/hits/PaperPlaneCollisionControl.h"
#include "game/player/PlaneMovement.h"
#include "game/scene/Scene.h"
#include "game/player/Flight.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

class PlayerSceneFlightTest : public ::testing::Test {
 protected:
  engine::MemorySettingsStore store;
  engine::RecordingAudioDevice audio;
  engine::World world;
  SceneRefs refs;
  engine::GameObject* plane = nullptr;
  engine::Renderer* body = nullptr;
  bool held = false;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    world.services.settings = &store;
    world.services.audio = &audio;
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    refs = BuildScene(world, *config);
    world.Tick(kFrame);
    plane = world.Find("Player");
    ASSERT_NE(plane, nullptr);
    // The flight and the camera are under test here, not the hits: the
    // obstacles on the way must not end the flight, nor a gate boost it.
    plane->GetComponent<PaperPlaneCollisionControl>()->SetEnabled(false);
    plane->GetComponent<BoostAndShield>()->SetEnabled(false);
    body = flight::PlaneLook(*plane);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(world.mainCamera, nullptr);
    world.GetInput().QueueTap(refs.playButton->Object().Id());
    world.Tick(kFrame);
    ASSERT_TRUE(refs.gameManager->StartGame);
  }

  // Where the plane's centre lands on screen: -1..1 across and up the view.
  engine::Vec3 OnScreen() const {
    const engine::Camera& cam = *world.mainCamera;
    const engine::Vec4 clip = cam.Projection() * cam.View() * engine::Vec4(plane->Position(), 1);
    return engine::Vec3(clip) / clip.w;
  }
  bool InView() const {
    const engine::Vec3 p = OnScreen();
    return world.mainCamera->SeesBounds(body->WorldBounds()) && std::abs(p.x) < 1 &&
           std::abs(p.y) < 1 && p.z > -1 && p.z < 1;
  }
  void Touch(bool down) {
    if (down == held) return;
    held = down;
    if (down)
      world.GetInput().QueueTouchPress();
    else
      world.GetInput().QueueTouchRelease();
  }
};

TEST_F(PlayerSceneFlightTest, AMinuteOfAlternatingTouchesKeepsThePlaneInView) {
  // The player chases a height that sweeps slowly over most of the view,
  // pressing below it and letting go above it.
  int touches = 0, framesOut = 0;
  float lowest = 1e9f, highest = -1e9f, fastest = 0;
  const auto* rigid = plane->GetComponent<engine::Rigidbody>();
  for (int frame = 0; frame < 60 * 60; ++frame) {
    const double t = world.time.time;
    const float target = 21.5f + 7.5f * float(std::sin(t * 2 * 3.14159265 / 20));
    const float y = plane->Position().y;
    const bool wasHeld = held;
    if (y < target - 0.3f) Touch(true);
    if (y > target + 0.3f) Touch(false);
    touches += held && !wasHeld;
    world.Tick(kFrame);
    framesOut += !InView();
    lowest = std::min(lowest, plane->Position().y);
    highest = std::max(highest, plane->Position().y);
    fastest = std::max(fastest, std::abs(rigid->velocity.y));
  }
  EXPECT_EQ(framesOut, 0);
  EXPECT_TRUE(plane->IsLive());
  EXPECT_TRUE(refs.gameManager->StartGame);
  // It really flew: many separate touches over most of the view's height.
  EXPECT_GT(touches, 60);
  EXPECT_LT(lowest, 15);
  EXPECT_GT(highest, 28);
  EXPECT_LT(fastest, 8);
}

TEST_F(PlayerSceneFlightTest, WithoutATouchThePlaneSinksOutOfViewWithinSeconds) {
  int frame = 0;
  while (InView() && frame < 600) {
    world.Tick(kFrame);
    ++frame;
  }
  EXPECT_LT(frame, 300);
  EXPECT_LT(plane->Position().y, 12);
}

TEST_F(PlayerSceneFlightTest, HoldingOnClimbsOutOfTheTopOfTheView) {
  Touch(true);
  int frame = 0;
  while (InView() && frame < 600) {
    world.Tick(kFrame);
    ++frame;
  }
  EXPECT_LT(frame, 300);
  EXPECT_GT(plane->Position().y, 30);
}

}  // namespace
}  // namespace game
