// What one frame of the whole game costs: the time of each World::Tick and
// the heap allocations, over a stretch of frames of the menu, of busy play or
// of the synthetic world. The measuring scripts in bench/measure run it, and
// run it under callgrind for a stable instruction count: MeasuredTick is the
// one function to collect (--toggle-collect=*MeasuredTick*), so neither the
// scene's build nor the warm-up counts. In play the test pilot plans between
// frames, not inside them: it stands in for the player's finger, and its
// planning is no part of the game's frame.
//
//   skyfold_frame_cost menu|play|synthetic [--frames N] [--warmup N]
//
// Prints one JSON line: {"scene", "frames", "median_us", "p99_us", "allocations",
// "alive", "renderers", "colliders", "animators"}; "alive" says the run was
// still under way at the end (play only); the last three are [live, all].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameScene.h"
#include "SyntheticWorld.h"
#include "support/AllocCounter.h"

namespace {

enum class Scene { Menu, Play, Synthetic };

struct Stretch {
  std::vector<double> micros;
  long allocations = 0;
};

// Not inlined, so callgrind can collect exactly the measured frames.
[[gnu::noinline]] void MeasuredTick(engine::World& world) {
  world.Tick(bench::kFrame);
}

// The measured stretch: in busy play, the crystal, the boost and the pilot's
// planning come before each frame, outside its time and count.
void MeasureFrames(engine::World& world, bench::GameScene* busy, Stretch& out) {
  using Clock = std::chrono::steady_clock;
  long allocations = 0;
  for (double& us : out.micros) {
    if (busy) busy->PrepareBusyFrame();
    const long before = alloc::Allocations();
    const auto start = Clock::now();
    MeasuredTick(world);
    us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    allocations += alloc::Allocations() - before;
    if (busy) ++busy->frame;
  }
  out.allocations = allocations;
}

int Usage() {
  std::fprintf(stderr, "usage: skyfold_frame_cost menu|play|synthetic [--frames N] [--warmup N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string which = argv[1];
  Scene scene;
  if (which == "menu")
    scene = Scene::Menu;
  else if (which == "play")
    scene = Scene::Play;
  else if (which == "synthetic")
    scene = Scene::Synthetic;
  else
    return Usage();
  long frames = 2000, warmup = 600;
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return Usage();
    char* end = nullptr;
    const long value = std::strtol(argv[++i], &end, 10);
    if (!end || *end || value < 1 || value > 10'000'000) return Usage();
    if (flag == "--frames")
      frames = value;
    else if (flag == "--warmup")
      warmup = value;
    else
      return Usage();
  }

  Stretch stretch;
  // How much of the world is live at the end, beside how much there is.
  std::string sizes;
  auto noteSizes = [&sizes](const engine::World& w) {
    char text[256];
    std::snprintf(text, sizeof text,
                  ", \"renderers\": [%zu, %zu], \"colliders\": [%zu, %zu], \"animators\": [%zu, %zu]",
                  w.liveRenderers.size(), w.renderers.size(), w.liveColliders.size(),
                  w.colliders.size(), w.liveAnimators.size(), w.animators.size());
    sizes = text;
  };
  stretch.micros.resize(size_t(frames));
  bool alive = true;
  if (scene == Scene::Synthetic) {
    auto s = bench::MakeSyntheticWorld();
    for (long i = 0; i < warmup; ++i) s.world->Tick(bench::kFrame);
    MeasureFrames(*s.world, nullptr, stretch);
    noteSizes(*s.world);
  } else {
    bench::GameScene g;
    if (!g.ok || (scene == Scene::Play && !g.StartPlay(true))) {
      std::fprintf(stderr, "skyfold_frame_cost: the game's scene did not build or start\n");
      return 1;
    }
    const bool busy = scene == Scene::Play;
    for (long i = 0; i < warmup; ++i) {
      if (busy)
        g.DriveBusyPlay();
      else
        g.Tick();
    }
    MeasureFrames(*g.world, busy ? &g : nullptr, stretch);
    noteSizes(*g.world);
    alive = !busy || (g.refs.gameManager->StartGame && !g.refs.gameManager->Dead);
  }

  std::vector<double> sorted = stretch.micros;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  std::printf(
      "{\"scene\": \"%s\", \"frames\": %ld, \"median_us\": %.3f, \"p99_us\": %.3f, "
      "\"allocations\": %ld, \"alive\": %s%s}\n",
      which.c_str(), frames, median, p99, stretch.allocations, alive ? "true" : "false",
      sizes.c_str());
  return 0;
}
