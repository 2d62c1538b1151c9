#pragma once
// A camera looking along +z, the run state and the seven cloud pools, for the
// cloud spawner and the clouds' drift.

#include <gtest/gtest.h>

#include <string>

#include "TowerFixture.h"
#include "engine/Meshes.h"
#include "engine/Render.h"
#include "game/core/GameManager.h"
#include "game/tower/CloudMovement.h"
#include "game/tower/CloudSpawner.h"
#include "game/tower/ObjectPooler.h"

namespace game {

inline engine::ObjectTemplate CloudTemplate(const std::string& name) {
  engine::ObjectTemplate t = testing::PlainTemplate(name, "Untagged");
  auto plain = t.build;
  t.build = [plain](engine::World& w) -> engine::GameObject& {
    engine::GameObject& o = plain(w);
    o.AddComponent<CloudMovement>();
    return o;
  };
  return t;
}

class CloudsFixture : public ::testing::Test {
 protected:
  engine::World world;
  GameManager* gm = nullptr;
  ObjectPooler* pooler = nullptr;

  // A camera at the origin looking along +z sees the clouds in front of it.
  void Build(bool moving) {
    engine::Log::SetEcho(false);
    world.BeginBuild();
    gm = &world.CreateObject("GameManager").AddComponent<GameManager>();
    engine::GameObject& cam = world.CreateObject("Camera");
    world.mainCamera = &cam.AddComponent<engine::Camera>();
    pooler = &world.CreateObject("ObjectPooler").AddComponent<ObjectPooler>();
    for (const std::string& tag : CloudSpawner().Objects)
      pooler->Pools.push_back(
          {tag, moving ? CloudTemplate(tag) : testing::PlainTemplate(tag, "Untagged"), 10});
    world.EndBuild();
    Tick();
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60);
  }

  int ActiveClouds() const {
    int n = 0;
    for (const auto& [tag, queue] : pooler->PoolDictionary)
      for (size_t i = 0; i < queue.Count(); ++i) n += queue.At(i)->ActiveSelf() ? 1 : 0;
    return n;
  }

  // One second of physics: exactly 50 steps.
  float SinkInOneSecond(engine::GameObject& cloud) {
    const float y = cloud.Position().y;
    Tick(60);
    return y - cloud.Position().y;
  }
};

}  // namespace game
