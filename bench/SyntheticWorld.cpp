#include "SyntheticWorld.h"

#include <cmath>

#include "engine/Physics.h"
#include "engine/Render.h"

namespace bench {
namespace {

using namespace engine;

// Per-frame work of a typical behaviour: read and write its transform.
class Spinner final : public Component {
  SKY_COMPONENT(Spinner)
 public:
  float speed = 30;
  void OnFrame() override {
    GameObject& o = Object();
    o.SetLocalRotation(o.LocalRotation() * glm::angleAxis(glm::radians(speed * GetWorld().time.deltaTime), kUp));
  }
};

// Slides its object down and wraps it, like the tower chunks do.
class Slider final : public Component {
  SKY_COMPONENT(Slider)
 public:
  void OnPhysicsStep() override {
    GameObject& o = Object();
    Vec3 p = o.LocalPosition();
    p.y -= 10 * GetWorld().time.fixedDeltaTime;
    if (p.y < -60) p.y += 120;
    o.SetLocalPosition(p);
  }
};

class Waiter final : public Component {
  SKY_COMPONENT(Waiter)
 public:
  int wakes = 0;
  void OnStart() override { StartRoutine(Loop()); }
  Routine Loop() {
    for (;;) {
      co_await Wait(0.25f);
      ++wakes;
    }
  }
};

// Bobs a body up and down through the field of colliders.
class Bobber final : public Component {
  SKY_COMPONENT(Bobber)
 public:
  Rigidbody* body = nullptr;
  int contacts = 0;
  void OnStart() override { body = GetComponent<Rigidbody>(); }
  void OnPhysicsStep() override {
    const float y = Object().Position().y;
    body->AddForce(Vec3(0, y < 0 ? 30.0f : -30.0f, 0));
  }
  void OnTriggerEnter(Collider&) override { ++contacts; }
};

}  // namespace

SyntheticWorld MakeSyntheticWorld() {
  SyntheticWorld s;
  s.world = std::make_unique<World>();
  World& w = *s.world;
  w.BeginBuild();
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}};
  mesh->indices = {0, 1, 2};
  mesh->Finish();
  auto material = std::make_shared<Material>();

  auto& cam = w.CreateObject("Camera");
  cam.SetPosition({0, 5, -40});
  cam.AddComponent<Camera>();

  // Three "chunks" carrying 100 trigger colliders each (300 colliders).
  int objects = 1;
  for (int chunk = 0; chunk < 3; ++chunk) {
    auto& c = w.CreateObject("Chunk" + std::to_string(chunk + 1));
    c.SetPosition({0, -40.0f + 40.0f * float(chunk), 0});
    c.AddComponent<Slider>();
    ++objects;
    for (int i = 0; i < 100; ++i, ++objects) {
      auto& o = w.CreateObject("Obstacle", &c);
      const float a = float(i) * 0.37f;
      o.SetLocalPosition({8 * std::cos(a), float(i % 20) * 2.0f - 20, 8 * std::sin(a)});
      auto& col = o.AddComponent<BoxCollider>();
      col.isTrigger = true;
      auto& r = o.AddComponent<Renderer>();
      r.mesh = mesh;
      r.sharedMaterial = material;
    }
  }
  // Five moving bodies.
  for (int i = 0; i < 5; ++i, ++objects) {
    auto& b = w.CreateObject("Body");
    b.SetPosition({8 * std::cos(float(i)), float(i) * 3 - 6, 8 * std::sin(float(i))});
    auto& body = b.AddComponent<Rigidbody>();
    body.useGravity = false;
    b.AddComponent<SphereCollider>().radius = 0.6f;
    b.AddComponent<Bobber>();
  }
  // 200 live behaviours with per-frame work, 20 of which wait in routines.
  for (int i = 0; i < 200; ++i, ++objects) {
    auto& o = w.CreateObject("Busy");
    o.AddComponent<Spinner>().speed = float(i);
    if (i < 20) o.AddComponent<Waiter>();
  }
  // The rest: inactive pooled objects, as the pools hold them.
  while (objects < 1000) {
    auto& o = w.CreateObject("Pooled");
    o.AddComponent<Spinner>();
    o.SetActive(false);
    ++objects;
  }
  w.EndBuild();
  return s;
}

}  // namespace bench
