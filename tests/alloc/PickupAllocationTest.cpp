// Pick-ups flying to the plane, their end (sound, the crystal's burst, the
// count), a boost and a fever allocate nothing once the run is under way.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/shop/SaveKeys.h"
#include "game/hits/PaperPlaneCollisionControl.h"
#include "game/config/Config.h"
#include "game/core/GameManager.h"
#include "game/hits/BoostAndShield.h"
#include "game/hits/BoostInitiator.h"
#include "game/hits/CrystalCollection.h"
#include "game/hits/PlaneCrystalCollection.h"
#include "game/hits/ShieldCollection.h"
#include "game/player/PlaneMovement.h"
#include "game/scene/Scene.h"
#include "game/tower/ObjectPooler.h"
#include "support/AllocCounter.h"

namespace {

using engine::GameObject;
using engine::Vec3;

struct Game {
  engine::MemorySettingsStore store;
  engine::World world;
  game::SceneRefs refs;
  game::GameManager* gm = nullptr;
  game::ObjectPooler* pooler = nullptr;
  GameObject* plane = nullptr;

  Game() {
    engine::Log::SetEcho(false);
    engine::Random::Seed(3);
    world.services.settings = &store;
    // A returning player's store already holds the stage keys, so a stage-up
    // during the rounds writes over them instead of adding them (a one-off).
    store.SetFloat(game::SaveKeys::kMaxValue, 180);
    store.SetInt(game::SaveKeys::kStage, 0);
    std::string error;
    const auto config = game::LoadConfig(game::DefaultConfigPath(), error);
    EXPECT_TRUE(config) << error;
    refs = game::BuildScene(world, *config);
    world.Tick(1.0f / 60);
    gm = refs.gameManager;
    pooler = game::ObjectPooler::Instance;
    plane = refs.player;
    // The hits stay off: the plane flies through the tower's own obstacles.
    plane->GetComponent<game::PaperPlaneCollisionControl>()->SetEnabled(false);
    gm->GameStart();
    plane->GetComponent<game::PlaneMovement>()->StartGame();
    Tick(5);
  }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60);
  }
  // One pick-up of each kind handed out just above the plane, flown in and gone.
  void CollectRound() {
    for (const char* pool : {"Crystals", "Shields", "Lightning", "Magnets"}) {
      GameObject* o = pooler->SpawnFromPool(pool, plane->Position() + Vec3(0, 2.5f, 0), {});
      ASSERT_NE(o, nullptr);
      Tick(45);  // drawn in, shrunk, disabled
      EXPECT_FALSE(o->ActiveSelf()) << pool;
    }
  }
  // A boost taken from a pooled gate, run out, then a fever run out.
  void RushRound() {
    GameObject* donut = pooler->SpawnFromPool("StaticPoleDonut", Vec3(0, 400, 0), {});
    ASSERT_NE(donut, nullptr);
    auto* gate = donut->GetComponent<game::BoostInitiator>()->Boost;
    auto* boost = plane->GetComponent<game::BoostAndShield>();
    boost->OnTriggerEnter(*gate->GetComponent<engine::Collider>());
    EXPECT_TRUE(gm->Boost);
    Tick(200);
    gm->Fever = true;
    game::BoostAndShield::FeverMode();
    Tick(380);
    EXPECT_FALSE(gm->Fever);
    plane->SetLocalPosition(Vec3(0));
  }
};

TEST(PickupAllocation, FlyingPickupsTheirEndABoostAndAFeverAllocateNothing) {
  Game g;
  g.CollectRound();  // every list and pool warm
  g.RushRound();
  const int crystals = g.gm->TotalCrystalsCollected;
  const long before = alloc::Allocations();
  for (int round = 0; round < 3; ++round) g.CollectRound();
  g.RushRound();
  EXPECT_EQ(alloc::Allocations() - before, 0);
  EXPECT_GT(g.gm->TotalCrystalsCollected, crystals);  // crystals did reach the plane
}

}  // namespace
