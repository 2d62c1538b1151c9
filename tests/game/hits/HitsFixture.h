#pragma once
// The run core, the sound settings, the flight and the hits' part of the
// scene, with a small pool of obstacle bursts, recording haptics and obstacles
// made to order. Contacts are handed to the collision control directly, so a
// test says exactly what touched the plane.

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "../player/FlightFixture.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/RecordingDevices.h"
#include "engine/Render.h"
#include "engine/Services.h"
#include "game/core/Seams.h"
#include "game/hits/PaperPlaneCollisionControl.h"
#include "game/hits/WrightCollisionControl.h"
#include "game/scene/HitsScene.h"
#include "game/scene/SettingsScene.h"
#include "game/tower/ObjectPooler.h"

namespace game {

class HitsFixture : public FlightFixture {
 protected:
  static constexpr int kBursts = 3;
  engine::RecordingHaptics haptics;
  HitsScene hits;
  ObjectPooler* pooler = nullptr;
  PaperPlaneCollisionControl* paper = nullptr;
  WrightCollisionControl* wrightControl = nullptr;

  void SetUp() override {
    FlightFixture::SetUp();
    world.services.haptics = &haptics;
    engine::Random::Seed(11);
  }
  void TearDown() override {
    Seams::Reset();
    FlightFixture::TearDown();
  }

  // `palette`, when given, replaces the configured one before the first frame.
  void BuildHits(int choice = -1, std::vector<engine::MaterialRef> palette = {}) {
    if (choice >= 0) store.SetInt(SaveKeys::kLastPlaneSelected, choice);
    BuildAndStart([&](SceneRefs& r) {
      std::string error;
      const auto config = LoadConfig(DefaultConfigPath(), error);
      ASSERT_TRUE(config) << error;
      if (!palette.empty()) r.gameManager->Colors = palette;
      BuildSettingsScene(world, r);
      BuildPools();
      scene = BuildPlayerScene(world, *config, r);
      hits = BuildHitsScene(world, r, scene);
      BuildAfterHits(r);
    });
    pm = scene.planeMovement;
    wm = scene.wrightMovement;
    orbit = scene.orbit;
    paper = hits.paperControl;
    wrightControl = hits.wrightControl;
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(wrightControl, nullptr);
    audio.Take();
    engine::Log::Clear();
  }

  // Where a fixture for what comes after the hits adds its own part of the scene.
  virtual void BuildAfterHits(SceneRefs&) {}

  // A playing run, past its first frame, with nothing recorded yet.
  void Play(int choice = -1) {
    BuildHits(choice);
    StartRun();
    audio.Take();
    haptics.pulses.clear();
    engine::Log::Clear();
  }

  engine::MaterialRef PlaneMaterial() const { return gm->Colors[size_t(gm->ColorIndex)]; }
  engine::Color PlaneColour() const { return PlaneMaterial()->baseColor; }
  // A palette colour other than the plane's.
  engine::Color OtherColour() const {
    return gm->Colors[size_t((gm->ColorIndex + 1) % int(gm->Colors.size()))]->baseColor;
  }

  // An obstacle far from the plane, wearing `colour`.
  engine::GameObject& Obstacle(engine::Color colour, std::string tag = "Obstacle") {
    engine::GameObject& o = world.CreateObject("TestObstacle");
    o.SetTag(std::move(tag));
    o.SetPosition(engine::Vec3(40, 3, 40));
    auto m = std::make_shared<engine::Material>();
    m->baseColor = colour;
    o.AddComponent<engine::Renderer>().sharedMaterial = m;
    o.AddComponent<engine::BoxCollider>().isTrigger = true;
    return o;
  }
  void Touch(CollisionControl& c, engine::GameObject& other) {
    c.OnTriggerEnter(*other.GetComponent<engine::Collider>());
  }
  void TouchTag(CollisionControl& c, const char* tag) { Touch(c, Obstacle(engine::Color(0), tag)); }

  bool LogHas(std::string_view line) const {
    for (const auto& l : engine::Log::All())
      if (l.text == line) return true;
    return false;
  }
  int Played(std::string_view clip) {
    int n = 0;
    for (const auto& e : audio.played) n += e.clip == clip;
    return n;
  }
  // A fresh, empty world for the next case of a table.
  void Rebuild() {
    world.~World();
    new (&world) engine::World();
    refs = {};
    world.services.settings = &store;
    world.services.audio = &audio;
    world.services.haptics = &haptics;
  }
  // Brings a plane back as a respawn would, for a further death.
  void Revive(engine::GameObject& plane) {
    gm->Dead = false;
    gm->StartGame = true;
    gm->CylinderSpeed = GameManager::kNormalCylinderSpeed;
    plane.SetActive(true);
  }

 private:
  void BuildPools() {
    engine::GameObject& o = world.CreateObject("ObjectPooler");
    auto& p = o.AddComponent<ObjectPooler>();
    ObjectPooler::Pool bursts;
    bursts.tag = "ObstacleParticle";
    bursts.size = kBursts;
    bursts.Template = {"ObstacleParticle", [](engine::World& w) -> engine::GameObject& {
                         engine::GameObject& b = w.CreateObject("ObstacleParticle");
                         b.SetTag("ObstacleParticle");
                         auto m = std::make_shared<engine::Material>();
                         m->baseColor = engine::Color(1);
                         b.AddComponent<engine::Renderer>().sharedMaterial = m;
                         b.AddComponent<engine::ParticleSystem>();
                         return b;
                       }};
    p.Pools.push_back(std::move(bursts));
    pooler = &p;
  }
};

}  // namespace game
