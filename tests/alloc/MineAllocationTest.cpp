// Mines going off allocate nothing once every blast of the pool has played:
// the fuse, its blinks and sounds, the blast from its pool, the obstacles it
// clears with their bursts, and the blast's end.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/core/GameManager.h"
#include "game/hits/PaperPlaneCollisionControl.h"
#include "game/player/PlaneMovement.h"
#include "game/scene/Scene.h"
#include "game/shop/SaveKeys.h"
#include "game/tower/Mine.h"
#include "game/tower/MineProximity.h"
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
    engine::Random::Seed(5);
    world.services.settings = &store;
    store.SetFloat(game::SaveKeys::kMaxValue, 180);
    store.SetInt(game::SaveKeys::kStage, 0);
    // The plane flies past the tower's crystals too; their keys exist already.
    store.SetInt(game::SaveKeys::kCrystals, 0);
    store.SetInt(game::SaveKeys::kCrystalsFA, 0);
    std::string error;
    const auto config = game::LoadConfig(game::DefaultConfigPath(), error);
    EXPECT_TRUE(config) << error;
    refs = game::BuildScene(world, *config);
    world.Tick(1.0f / 60);
    gm = refs.gameManager;
    pooler = game::ObjectPooler::Instance;
    plane = refs.player;
    plane->GetComponent<game::PaperPlaneCollisionControl>()->SetEnabled(false);
    gm->GameStart();
    plane->GetComponent<game::PlaneMovement>()->StartGame();
    Tick(5);
  }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60);
  }
  // A mine lit by the plane's approach and one the plane runs into, each
  // beside an obstacle; both blow up, clear the obstacle and end.
  void BlastRound() {
    const Vec3 at[] = {Vec3(40, 10, 40), Vec3(-40, 10, 40)};
    for (int i = 0; i < 2; ++i) {
      // Off the chunks, which would carry them away from each other.
      GameObject* mine = pooler->SpawnCollectibleFromPool(i ? "VerticalMines" : "Mines", at[i], {}, nullptr);
      GameObject* obstacle =
          pooler->SpawnObstacleFromPool("StaticCubeSmall", at[i] + Vec3(1, 0, 0), {}, nullptr);
      ASSERT_NE(mine, nullptr);
      ASSERT_NE(obstacle, nullptr);
      Tick(1);
      engine::Collider& body = *plane->GetComponent<engine::Collider>();
      if (i == 0) {
        for (GameObject* child : mine->Children())
          if (auto* fuse = child->GetComponent<game::MineProximity>()) fuse->OnTriggerEnter(body);
      } else {
        mine->GetComponent<class game::Mine>()->OnCollisionEnter(body);
      }
      // The fuse (1.5 s) or none, then the blast's half second. The rounds
      // stay short of the first stage-up, whose bonus roll is not ours.
      Tick(i == 0 ? 125 : 35);
      EXPECT_FALSE(mine->ActiveSelf()) << i;
      EXPECT_FALSE(obstacle->ActiveSelf()) << i;
    }
  }
};

TEST(MineAllocation, MinesGoingOffAllocateNothing) {
  Game g;
  g.BlastRound();  // every blast of the pool (two a round) and every list warm
  g.BlastRound();
  const long before = alloc::Allocations();
  for (int round = 0; round < 2; ++round) g.BlastRound();
  EXPECT_EQ(g.gm->Stage, 0);
  EXPECT_EQ(alloc::Allocations() - before, 0);
}

}  // namespace
