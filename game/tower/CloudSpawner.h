#pragma once
// Clouds without end: from the scene's start, pairs of clouds are taken from
// the cloud pools at two spawn points, a pair every SpawnWait seconds. The
// spawner never looks at the run, so clouds drift in the menu too.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class ObjectPooler;

class CloudSpawner final : public engine::Component {
  SKY_COMPONENT(CloudSpawner)
 public:
  // ---- fields, in declared order ----
  // Only the first two are places; the count sets how many pairs come before
  // each short pause.
  std::vector<engine::GameObject*> SpawnPoints;
  float SpawnWait = 5;
  ObjectPooler* Pooler = nullptr;  // taken at the first frame
  std::vector<std::string> Objects = {"Clouds 1", "Clouds 2",  "Clouds 3", "Clouds 4",
                                      "Clouds 7", "Clouds 10", "Clouds 11"};

  void OnStart() override;
  void Reflect(engine::Reflector& r) override;

  engine::Routine SpawnClouds();

 private:
  // One cloud of a random pool at spawn point `point`; a missing point or an
  // empty pool list places nothing.
  void SpawnAt(size_t point);
};

}  // namespace game
