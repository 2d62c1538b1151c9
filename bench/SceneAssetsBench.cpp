// What the scene build pays for its procedural assets: every mesh and every clip.

#include <benchmark/benchmark.h>

#include "game/art/Shapes.h"
#include "game/art/Sounds.h"

namespace {

// One iteration runs all the builders below in turn, so the reported time is for the whole set and
// can't show which shape is slow. The vertex total only gives each result a use.
void BM_BuildAllMeshes(benchmark::State& state) {
  for (auto _ : state) {
    size_t vertices = 0;
    for (std::string_view tag : game::ObstaclePoolTags())
      vertices += game::ObstacleMesh(tag)->positions.size();
    vertices += game::TowerChunk()->positions.size();
    for (int shape = 0; shape < game::kPaperPlaneShapes; ++shape)
      vertices += game::PaperPlane(shape)->positions.size();
    for (const game::MeshPart& part : game::WrightFlyerParts())
      vertices += part.mesh->positions.size();
    // The count is written out here, so a further variant is measured only once this bound is
    // raised.
    for (int variant = 0; variant < 7; ++variant)
      vertices += game::Cloud(variant)->positions.size();
    vertices += game::HaloRing()->positions.size() + game::ShieldBubble()->positions.size();
    vertices += game::BoostGate()->positions.size() + game::ObstacleShard()->positions.size();
    // Makes the total count as used, so the optimizer can't drop the work behind it.
    benchmark::DoNotOptimize(vertices);
  }
}
BENCHMARK(BM_BuildAllMeshes)->Unit(benchmark::kMillisecond);

void BM_BuildAllSounds(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(game::AllSounds());
}
BENCHMARK(BM_BuildAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace
