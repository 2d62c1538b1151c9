#pragma once
// The whole game's scene with an in-memory store, recording sound and haptics,
// a seeded generator, ticked at 60 frames per second; the boost and pick-up
// components at hand, and helpers for the volumes a contact comes from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/RecordingDevices.h"
#include "engine/Render.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/core/Seams.h"
#include "game/core/GameManager.h"
#include "game/hits/BoostAndShield.h"
#include "game/hits/CollisionControl.h"
#include "game/hits/WrightBoostAndShield.h"
#include "game/player/Flight.h"
#include "game/player/PlaneMovement.h"
#include "game/player/WrightMovement.h"
#include "game/scene/Scene.h"
#include "game/shop/SaveKeys.h"
#include "game/tower/ObjectPooler.h"

namespace game {

class PowerUpFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;
  static constexpr double kSlack = 1e-5;

  engine::MemorySettingsStore store;
  engine::RecordingAudioDevice audio;
  engine::RecordingHaptics haptics;
  engine::World world;
  SceneRefs refs;
  GameManager* gm = nullptr;
  BoostAndShield* paper = nullptr;
  PlaneMovement* pm = nullptr;
  WrightMovement* wm = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* wright = nullptr;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::Random::Seed(7);
    world.services.settings = &store;
    world.services.audio = &audio;
    world.services.haptics = &haptics;
  }
  void TearDown() override {
    Seams::Reset();
  }

  // The whole scene and its first frame (the menu). `choice` is stored as
  // "LastPlaneSelected" first, unless it is negative.
  void BuildGame(int choice = -1) {
    if (choice >= 0) store.SetInt(SaveKeys::kLastPlaneSelected, choice);
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    ASSERT_TRUE(config) << error;
    refs = BuildScene(world, *config);
    world.Tick(kFrame);
    gm = refs.gameManager;
    player = refs.player;
    wright = refs.wright;
    ASSERT_NE(gm, nullptr);
    pm = player->GetComponent<PlaneMovement>();
    wm = wright->GetComponent<WrightMovement>();
    paper = player->GetComponent<BoostAndShield>();
    ASSERT_NE(paper, nullptr);
  }
  // A run under way, as the start control begins it.
  // The run starts with the hits switched off: these tests fly through the
  // tower's own obstacles, and a wrong colour there would end them.
  void StartRun() {
    for (engine::GameObject* plane : {player, wright})
      if (auto* hits = plane->GetComponent<CollisionControl>()) hits->SetEnabled(false);
    gm->GameStart();
    pm->StartGame();
    wm->StartGame();
    Tick();
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }
  void RunFor(double seconds) {
    const double from = world.time.time;
    while (world.time.time - from < seconds - kSlack) world.Tick(kFrame);
  }
  double Now() const { return world.time.time; }

  // A volume of the given tag, as contacts hand it over.
  engine::SphereCollider& Volume(const std::string& name, const std::string& tag,
                                 engine::GameObject* parent = nullptr) {
    engine::GameObject& o = world.CreateObject(name, parent);
    o.SetTag(tag);
    auto& c = o.AddComponent<engine::SphereCollider>();
    c.isTrigger = true;
    return c;
  }
  // A boost gate: a trigger tagged "Boost" whose parent wears `colour`.
  engine::SphereCollider& Gate(const engine::Color& colour) {
    engine::GameObject& donut = world.CreateObject("Donut");
    donut.SetTag("Obstacle");
    auto& r = donut.AddComponent<engine::Renderer>();
    auto m = std::make_shared<engine::Material>();
    m->SetColor("_BaseColor", colour);
    r.sharedMaterial = m;
    return Volume("Boost", "Boost", &donut);
  }
  engine::Color PaletteColour(size_t i) const { return gm->Colors[i]->GetColor("_BaseColor"); }
  engine::Color PlaneColour(const engine::GameObject& plane) const {
    return flight::PlaneLook(plane)->EffectiveMaterial()->GetColor("_BaseColor");
  }
  // A death as the collision control leaves it: plane frozen and switched off.
  void KillPaperPlane() {
    gm->Dead = true;
    pm->StopOnDeath();
    player->SetActive(false);
  }
};

}  // namespace game
