#pragma once
// The tower as the game builds it (pools, chunks, anchors, stage bar) with a run
// state and a camera looking at it, after its first frame: the pools are built
// and every chunk has filled itself. For timing and allocation checks of the
// refill. Header-only, so the allocation tests can share it.

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/config/Config.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/TowerScene.h"
#include "game/tower/CylinderMove.h"
#include "game/tower/CylinderSpawner.h"

namespace bench {

struct TowerWorld {
  std::unique_ptr<engine::World> world;
  game::GameManager* gm = nullptr;
  std::vector<game::CylinderMove*> chunks;
};

inline TowerWorld MakeTowerWorld() {
  TowerWorld t;
  t.world = std::make_unique<engine::World>();
  std::string error;
  auto config = game::LoadConfig(game::DefaultConfigPath(), error);
  if (!config) {
    engine::Log::Error(error);
    return t;
  }
  engine::World& w = *t.world;
  w.BeginBuild();
  game::SceneRefs refs;
  t.gm = &w.CreateObject("GameManager").AddComponent<game::GameManager>();
  for (const game::PaletteColor& p : config->core.palette) {
    auto m = std::make_shared<engine::Material>();
    m->name = p.name;
    m->SetColor("_BaseColor", engine::Color(p.rgb, 1));
    t.gm->Colors.push_back(std::move(m));
  }
  refs.gameManager = t.gm;
  // Looks at the tower from outside the flight ring, like the game's camera.
  engine::GameObject& eye = w.CreateObject("MainCamera");
  eye.SetPositionAndRotation({0, 25, -25}, engine::EulerDeg(8, 0, 0));
  w.mainCamera = &eye.AddComponent<engine::Camera>();
  game::BuildTowerScene(w, *config, refs);
  w.EndBuild();
  w.Tick(1.0f / 60);
  for (engine::GameObject* c : game::CylinderSpawner::CylinderSpawnerInstance->CylinderArray)
    t.chunks.push_back(c->GetComponent<game::CylinderMove>());
  return t;
}

}  // namespace bench
