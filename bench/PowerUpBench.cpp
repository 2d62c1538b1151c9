// The whole game's scene, where the pick-ups carry their flight components:
// the refill of one chunk (every pick-up placed looks its planes up by tag)
// and a frame of play with a crystal flying to the plane.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/core/GameManager.h"
#include "game/player/PlaneMovement.h"
#include "game/scene/Scene.h"
#include "game/tower/CylinderMove.h"
#include "game/tower/CylinderSpawner.h"
#include "game/tower/ObjectPooler.h"

namespace {

struct GameWorld {
  engine::MemorySettingsStore store;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  game::SceneRefs refs;
  bool ok = false;
  GameWorld() {
    engine::Log::SetEcho(false);
    engine::Random::Seed(5);
    world->services.settings = &store;
    std::string error;
    const auto config = game::LoadConfig(game::DefaultConfigPath(), error);
    if (!config) return;
    refs = game::BuildScene(*world, *config);
    world->Tick(1.0f / 60);
    ok = refs.gameManager && game::CylinderSpawner::CylinderSpawnerInstance;
  }
};

void BM_GameRefill(benchmark::State& state) {
  GameWorld g;
  if (!g.ok) {
    state.SkipWithError("the scene did not build");
    return;
  }
  g.refs.gameManager->FirstRun = false;
  g.refs.gameManager->DifficultyTier = int(state.range(0));
  game::CylinderMove& chunk = *game::CylinderSpawner::CylinderSpawnerInstance->CylinderArray[0]
                                   ->GetComponent<game::CylinderMove>();
  for (int i = 0; i < 50; ++i) chunk.OnUnseen();  // warm up
  for (auto _ : state) chunk.OnUnseen();
}
BENCHMARK(BM_GameRefill)->Arg(0)->Arg(14)->Unit(benchmark::kMicrosecond);

void BM_GameTickWithAFlyingCrystal(benchmark::State& state) {
  GameWorld g;
  if (!g.ok) {
    state.SkipWithError("the scene did not build");
    return;
  }
  g.refs.gameManager->GameStart();
  g.refs.player->GetComponent<game::PlaneMovement>()->StartGame();
  engine::World& w = *g.world;
  for (int i = 0; i < 10; ++i) w.Tick(1.0f / 60);
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 40 == 0) {
      // A fresh crystal just above the plane, inside its collection radius.
      state.PauseTiming();
      g.refs.player->SetLocalPosition(engine::Vec3(0));
      game::ObjectPooler::Instance->SpawnFromPool(
          "Crystals", g.refs.player->Position() + engine::Vec3(0, 2.5f, 0), {});
      state.ResumeTiming();
    }
    w.Tick(1.0f / 60);
  }
}
BENCHMARK(BM_GameTickWithAFlyingCrystal)->Unit(benchmark::kMicrosecond);

}  // namespace
