// The refill of one tower chunk per tier: the old contents go back to the pools
// and the tier's recipe is drawn and handed out afresh.
#include <benchmark/benchmark.h>

#include "TowerWorld.h"

static void BM_SpawnRefill(benchmark::State& state) {
  auto t = bench::MakeTowerWorld();
  if (t.chunks.empty()) {
    state.SkipWithError("the tower did not build");
    return;
  }
  t.gm->FirstRun = false;
  t.gm->ObstacleRestraint = 0;
  t.gm->DifficultyTier = int(state.range(0));
  game::CylinderMove& chunk = *t.chunks[0];
  for (int i = 0; i < 50; ++i) chunk.OnUnseen();  // warm up
  for (auto _ : state) chunk.OnUnseen();
}
BENCHMARK(BM_SpawnRefill)->DenseRange(0, 14)->Unit(benchmark::kMicrosecond);
