#pragma once
// The whole game's scene in the two states a player spends their time in, for
// the frame's cost and the allocation checks: the menu (the attract flight
// around the sliding tower) and a run in play, flown by the test pilot, with
// crystals flying to the plane and a boost running most of the time.
// Header-only, so the allocation tests and the measuring tools share it.

#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/core/GameManager.h"
#include "game/hits/BoostAndShield.h"
#include "game/player/Autopilot.h"
#include "game/scene/Scene.h"
#include "game/shop/SaveKeys.h"
#include "game/tower/ObjectPooler.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60;

struct GameScene {
  engine::MemorySettingsStore store;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  game::SceneRefs refs;
  game::Autopilot* pilot = nullptr;
  bool ok = false;
  int frame = 0;  // frames ticked through Tick
  bool pilotOutside = false;

  // Builds the scene into the menu and runs its first frame, on the memory
  // store or on the one given (the game's own, say), which must outlive it.
  explicit GameScene(uint64_t seed = 5, engine::SettingsStore* useStore = nullptr) {
    engine::Log::SetEcho(false);
    engine::Random::Seed(seed);
    engine::SettingsStore& settings = useStore ? *useStore : store;
    world->services.settings = &settings;
    // A returning player's store: the crystal keys exist, so a crystal
    // overwrites them instead of adding a key (a one-off allocation).
    settings.SetInt(game::SaveKeys::kCrystalsFA, 0);
    settings.SetInt(game::SaveKeys::kCrystals, 0);
    std::string error;
    const auto config = game::LoadConfig(game::DefaultConfigPath(), error);
    if (!config) {
      engine::Log::Error(error);
      return;
    }
    refs = game::BuildScene(*world, *config);
    world->Tick(kFrame);
    // The keys a stage-up writes, there already as in a returning player's
    // store (the game has read its start values by now; it overwrites these).
    for (const game::SaveKey key : {game::SaveKeys::kStage, game::SaveKeys::kObstacleRestraint,
                                    game::SaveKeys::kRandomTierCounter})
      if (!settings.HasKey(key)) settings.SetInt(key, 0);
    if (!settings.HasKey(game::SaveKeys::kMaxValue)) settings.SetFloat(game::SaveKeys::kMaxValue, 0);
    ok = refs.gameManager && refs.playButton && refs.player;
  }

  // Presses the play button and hands the touch to the test pilot. With
  // pilotOutsideFrame the pilot's component is switched off and PrepareBusyFrame
  // runs its planning between frames instead: the pilot stands in for a
  // player's finger, and its thinking (far more than the game's frame) is then
  // not counted as the game's.
  bool StartPlay(bool pilotOutsideFrame = false) {
    if (!ok) return false;
    pilot = &world->CreateObject("Autopilot").AddComponent<game::Autopilot>();
    pilotOutside = pilotOutsideFrame;
    if (pilotOutside) pilot->SetEnabled(false);
    world->GetInput().QueueTap(refs.playButton->Object().Id());
    world->Tick(kFrame);
    return refs.gameManager->StartGame;
  }

  // What happens before a frame of busy play: every 40 frames a crystal appears just above the
  // plane (inside its collection radius) and flies to it; whenever no boost
  // runs, one starts, so the rush, its sphere and its speeds are nearly always
  // on. Everything here reuses pooled copies, as the game does.
  void PrepareBusyFrame() {
    game::GameManager& gm = *refs.gameManager;
    if (pilotOutside && pilot) pilot->OnFrame();
    if (frame % 40 == 0 && !gm.Dead)
      if (game::ObjectPooler* pools = game::ObjectPooler::Instance)
        pools->SpawnFromPool("Crystals", refs.player->Position() + engine::Vec3(0, 2.5f, 0), {});
    if (frame % 60 == 30 && !gm.Boost && !gm.Fever && !gm.Dead)
      if (game::BoostAndShield* boost = game::BoostAndShield::instance)
        if (boost->Object().IsLive()) boost->Boosto = boost->StartRoutine(boost->InitiateBoost());
  }

  // One frame of busy play.
  void DriveBusyPlay() {
    PrepareBusyFrame();
    Tick();
  }

  void Tick() {
    ++frame;
    world->Tick(kFrame);
  }
};

}  // namespace bench
