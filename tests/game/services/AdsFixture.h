#pragma once
// The run core, the flight and the advertisements' part of the scene, with a
// local ad network (loads take 1 s, always filled, rewarded ads run 5 s), a
// fixed device clock that tests move, and a recorder for achievements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../player/FlightFixture.h"
#include "engine/Services.h"
#include "game/scene/AdsScene.h"
#include "game/services/AdsManager.h"
#include "game/core/Seams.h"
#include "game/services/ContinueCanvasControl.h"
#include "game/services/LocalAdNetwork.h"
#include "support/TestDoubles.h"

namespace game {

class AdsFixture : public FlightFixture {
 protected:
  engine::FixedClock deviceClock;
  engine::ClockShift clock{&deviceClock};
  game::LocalAdNetwork network{
      {.loadDelay = 1, .fill = 1, .rewardedLength = 5, .interstitialCloseAfter = 3}};
  AdsScene ads;
  AdsManager* am = nullptr;
  static inline std::vector<std::string> unlocked;

  void SetUp() override {
    FlightFixture::SetUp();
    world.services.clock = &clock;
    world.services.ads = &network;
    network.Attach(world);
    unlocked.clear();
    Seams::unlockAchievement = [](const char* name) { unlocked.emplace_back(name); };
  }
  void TearDown() override {
    Seams::Reset();
    FlightFixture::TearDown();
  }

  // Builds core, flight and ads and runs the first frame. `choice` is stored
  // as "LastPlaneSelected" first, unless it is negative.
  void BuildAds(int choice = -1) {
    if (choice >= 0) store.SetInt(SaveKeys::kLastPlaneSelected, choice);
    BuildAndStart([this](SceneRefs& r) {
      std::string error;
      const auto config = LoadConfig(DefaultConfigPath(), error);
      ASSERT_TRUE(config) << error;
      scene = BuildPlayerScene(world, *config, r);
      ads = BuildAdsScene(world, *config, r);
    });
    pm = scene.planeMovement;
    wm = scene.wrightMovement;
    orbit = scene.orbit;
    am = ads.adsManager;
    ASSERT_NE(am, nullptr);
  }
  // Lets the first rewarded advertisement load.
  void BuildAdsLoaded(int choice = -1) {
    BuildAds(choice);
    RunUntil(Now(), 1.1);
    ASSERT_TRUE(am->RewardedAdLoaded());
  }

  bool LogHas(const std::string& line) const {
    for (const engine::LogLine& l : engine::Log::All())
      if (l.text == line) return true;
    return false;
  }
  double Reading() const { return clock.SecondsSinceYearOne(); }
};

}  // namespace game
