/*
 * Draws clouds from the pools in an endless routine started once. Each round begins with a short
 * wait, then places a pair at points 0 and 1 for every entry in SpawnPoints, waiting SpawnWait
 * after each pair.
 */
#include "game/tower/CloudSpawner.h"

#include "engine/Random.h"
#include "engine/Reflect.h"
#include "game/tower/ObjectPooler.h"

namespace game {

namespace {
constexpr float kFirstWait = 0.1f;
}  // namespace

void CloudSpawner::OnStart() {
  Pooler = ObjectPooler::Instance;
  StartRoutine(SpawnClouds());
}

void CloudSpawner::SpawnAt(size_t point) {
  if (!Pooler || Objects.empty() || point >= SpawnPoints.size() || !SpawnPoints[point]) return;
  const std::string& tag = Objects[size_t(engine::Random::RandomInt(0, int(Objects.size()) - 1))];
  Pooler->SpawnFromPool(tag, SpawnPoints[point]->Position(), engine::Identity());
}

engine::Routine CloudSpawner::SpawnClouds() {
  for (;;) {
    co_await Wait(kFirstWait);
    // The index only counts pairs: with three entries, three pairs come, still at points 0 and 1.
    for (size_t i = 0; i < SpawnPoints.size(); ++i) {
      SpawnAt(0);
      SpawnAt(1);
      co_await Wait(SpawnWait);
    }
    co_await NextFrame();
  }
}

void CloudSpawner::Reflect(engine::Reflector& r) {
  r.Field("SpawnPoints", SpawnPoints);
  r.Field("SpawnWait", SpawnWait);
  r.Field("Pooler", Pooler);
  r.Field("Objects", Objects);
}

}  // namespace game
