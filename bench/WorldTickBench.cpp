// World::Tick on the synthetic world: the engine's own cost per frame.
#include <benchmark/benchmark.h>

#include "SyntheticWorld.h"

static void BM_WorldTick(benchmark::State& state) {
  auto s = bench::MakeSyntheticWorld();
  for (int i = 0; i < 120; ++i) s.world->Tick(1.0f / 60);  // warm up
  for (auto _ : state) s.world->Tick(1.0f / 60);
}
BENCHMARK(BM_WorldTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
