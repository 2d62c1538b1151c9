#pragma once
// The run core plus the flight's part of the scene, with an in-memory store
// and the run core's recording audio device, ticked at 60 frames per second.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../core/RunCoreFixture.h"
#include "engine/Audio.h"
#include "game/player/Orbit.h"
#include "game/player/PlaneMovement.h"
#include "game/player/WrightMovement.h"
#include "game/scene/PlayerScene.h"
#include "game/shop/SaveKeys.h"
#include "game/player/Flight.h"

namespace game {

// How a flight ends before the plane flies again.
enum class FlightStop { Death, Leave, HomeAfterDeath };

inline void PrintTo(FlightStop s, std::ostream* os) {
  *os << (s == FlightStop::Death   ? "death then retry"
          : s == FlightStop::Leave ? "leave then start"
                                   : "home after death then start");
}

class FlightFixture : public RunCoreFixture {
 protected:
  PlayerScene scene;
  PlaneMovement* pm = nullptr;
  WrightMovement* wm = nullptr;
  Orbit* orbit = nullptr;

  void SetUp() override {
    RunCoreFixture::SetUp();
    world.services.audio = &audio;
  }

  // Builds the core and the flight scene and runs the first frame (the menu).
  // `choice` is stored as "LastPlaneSelected" first, unless it is negative.
  void BuildFlight(int choice = -1) {
    if (choice >= 0) store.SetInt(SaveKeys::kLastPlaneSelected, choice);
    BuildAndStart([this](SceneRefs& r) {
      std::string error;
      const auto config = LoadConfig(DefaultConfigPath(), error);
      ASSERT_TRUE(config) << error;
      scene = BuildPlayerScene(world, *config, r);
    });
    pm = scene.planeMovement;
    wm = scene.wrightMovement;
    orbit = scene.orbit;
    ASSERT_NE(pm, nullptr);
    ASSERT_NE(wm, nullptr);
  }

  // A run under way: the start control pressed, one frame later.
  void StartRun() {
    gm->GameStart();
    pm->StartGame();
    wm->StartGame();
    Tick();
  }

  engine::Rigidbody& PaperBody() { return *scene.player->GetComponent<engine::Rigidbody>(); }
  engine::Rigidbody& WrightBody() { return *scene.wright->GetComponent<engine::Rigidbody>(); }
  engine::Renderer& PaperRenderer() { return *flight::PlaneLook(*scene.player); }
  float PaperY() const { return scene.player->Position().y; }

  // A death as the collision control leaves it: plane frozen and switched off.
  void KillPaperPlane() {
    gm->Dead = true;
    pm->StopOnDeath();
    scene.player->SetActive(false);
  }
  void KillWright() {
    gm->Dead = true;
    wm->StopOnDeath();
    scene.wright->SetActive(false);
  }
};

}  // namespace game
