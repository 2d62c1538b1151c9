// The shield and magnet on the whole scene: where they sit, and that home
// ends a magnet through the flight's call.

#include "game/scene/ShieldScene.h"

#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/hits/InvincibiltyExplosions.h"
#include "game/hits/Magnet.h"
#include "game/hits/Shield.h"
#include "game/hits/ShieldCollision.h"
#include "game/hits/WrightShield.h"
#include "game/player/PlaneMovement.h"
#include "game/core/Seams.h"
#include "game/scene/Scene.h"

namespace game {
namespace {

// One step at 60 frames a second.
constexpr float kFrame = 1.0f / 60;

// Builds the whole scene for each test and keeps the references that BuildScene returns, so the
// planes and the game manager need not be searched for by name.
class ShieldSceneTest : public ::testing::Test {
 protected:
  // The store and the audio device come before the world, which points at both, so they are
  // destroyed after it.
  engine::MemorySettingsStore store;
  engine::RecordingAudioDevice audio;
  engine::World world;
  SceneRefs refs;

  void SetUp() override {
    engine::Log::SetEcho(false);
    // A fixed seed makes whatever the scene draws at random come out the same in each run.
    engine::Random::Seed(5);
    world.services.settings = &store;
    world.services.audio = &audio;
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    refs = BuildScene(world, *config);
    world.Tick(kFrame);
  }
  // The seams are static function pointers that building the scene fills in; they must not reach
  // into the next test.
  void TearDown() override { Seams::Reset(); }
};

TEST_F(ShieldSceneTest, EachPlaneCarriesShieldBubbleHaloClearingAndMagnet) {
  for (const char* name : {"Player", "Wright"}) {
    SCOPED_TRACE(name);
    engine::GameObject* plane = std::string_view(name) == "Player" ? refs.player : refs.wright;
    ASSERT_NE(plane, nullptr);
    engine::GameObject* bubble = nullptr;
    engine::GameObject* radius = nullptr;
    engine::GameObject* halo = nullptr;
    // Only the plane's direct children are searched, so the three objects must hang on the plane
    // itself.
    for (engine::GameObject* c : plane->Children()) {
      if (c->Name() == "ShieldRadius") bubble = c;
      if (c->Name() == "PlaneRadius") radius = c;
      if (c->Name() == "InvincibiltyHalo") halo = c;
    }
    ASSERT_TRUE(bubble && radius && halo);
    EXPECT_EQ(bubble->Tag(), "Shield");
    // The bubble starts hidden, as neither plane begins with a shield.
    EXPECT_FALSE(bubble->ActiveSelf());
    ASSERT_NE(bubble->GetComponent<ShieldCollision>(), nullptr);
    EXPECT_TRUE(bubble->GetComponent<engine::SphereCollider>()->isTrigger);
    EXPECT_NE(halo->GetComponent<InvincibiltyExplosions>(), nullptr);
    auto* magnet = radius->GetComponent<Magnet>();
    ASSERT_NE(magnet, nullptr);
    ASSERT_NE(magnet->MagnetRadius, nullptr);
    // The magnet's own object hangs one level lower, under PlaneRadius rather than under the
    // plane.
    EXPECT_EQ(magnet->MagnetRadius->Parent(), radius);
    const bool paper = std::string_view(name) == "Player";
    // The planes carry different shield classes. Both are cast to the shared ShieldBearer because
    // the two branches of the conditional need one type; a missing component stays null through
    // the cast and is caught below.
    ShieldBearer* shield = paper ? static_cast<ShieldBearer*>(plane->GetComponent<Shield>())
                                 : static_cast<ShieldBearer*>(plane->GetComponent<WrightShield>());
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->ShieldRadius, bubble);
  }
}

// Follows a magnet from pick-up to home, checking that the radius first widens and then returns to
// normal.
TEST_F(ShieldSceneTest, HomeEndsAMagnetThroughTheFlightsCall) {
  // The flight knows the magnet only through this pointer; if it were not set, Home could not end
  // the magnet.
  ASSERT_EQ(Seams::stopMagnet, &Magnet::StopAll);
  refs.gameManager->GameStart();
  PlaneMovement::instance->StartGame();
  world.Tick(kFrame);
  ASSERT_NE(Magnet::instance, nullptr);
  Magnet& m = *Magnet::instance;
  m.TakeMagnet();
  // The wide radius is checked a frame after the magnet is taken.
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(m.Collider->radius, Magnet::kWideRadius);
  PlaneMovement::instance->Home();
  // No frame passes between Home and this check, so the magnet must end within the call itself,
  // not at the next update.
  EXPECT_FLOAT_EQ(m.Collider->radius, Magnet::kNormalRadius);
  EXPECT_FALSE(m.MagnetRadius->ActiveSelf());
}

}  // namespace
}  // namespace game
