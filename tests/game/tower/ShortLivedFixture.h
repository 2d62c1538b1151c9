#pragma once
// A bare world with a camera at the origin looking along +z, for the small
// components that end bursts, sparks and other short-lived objects.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Render.h"
#include "engine/World.h"

namespace game {

class ShortLivedFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;
  engine::World world;
  engine::Camera* camera = nullptr;

  ShortLivedFixture() {
    camera = &world.CreateObject("Camera").AddComponent<engine::Camera>();
    camera->aspect = 1;
  }
  // An object with a small box mesh, `at`, seen by the camera when in front of it.
  engine::GameObject& Thing(const char* name, engine::Vec3 at = engine::Vec3(0, 0, 10)) {
    engine::GameObject& o = world.CreateObject(name);
    o.SetPosition(at);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
    mesh->indices = {0, 1, 2};
    mesh->Finish();
    o.AddComponent<engine::Renderer>().mesh = mesh;
    return o;
  }
  void RunFor(double seconds) {
    const double end = world.time.time + seconds;
    while (world.time.time < end - 1e-5) world.Tick(kFrame);
  }
  bool Exists(const char* name) const {
    for (const auto& o : world.Objects())
      if (o->Name() == name) return true;
    return false;
  }
};

}  // namespace game
