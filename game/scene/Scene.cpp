#include "game/scene/Scene.h"

#include "game/replay/ReplayRecorder.h"

#include "game/core/Seams.h"
#include "game/menus/UINavigation.h"
#include "game/menus/UISounds.h"
#include "game/services/AdsManager.h"
#include "game/services/PlayServices.h"
#include "game/hits/Magnet.h"
#include "game/tower/StageProgression.h"
#include "game/scene/AdsScene.h"
#include "game/scene/ColorPadsScene.h"
#include "game/scene/HitsScene.h"
#include "game/scene/MenusScene.h"
#include "game/scene/FeelScene.h"
#include "game/scene/PlayerScene.h"
#include "game/scene/PowerUpScene.h"
#include "game/scene/ReplayScene.h"
#include "game/scene/ServicesScene.h"
#include "game/scene/SettingsScene.h"
#include "game/scene/ShieldScene.h"
#include "game/scene/ShopScene.h"
#include "game/scene/SkyScene.h"
#include "game/scene/TowerScene.h"

namespace game {
namespace {

// Parts that report to parts built after them do so through seams (plain
// function pointers, null in unit tests); the full scene joins them here.
void ConnectSeams() {
  // Home and retry end the magnet of whichever plane carries it.
  Seams::stopMagnet = &Magnet::StopAll;
  // The shop's, the pick-ups' and the advertisements' achievements.
  Seams::unlockAchievement = &PlayServices::UnlockNamed;
  Seams::purchased = [] {
    if (UISounds::instance) UISounds::instance->Purchased();
  };
  // A boost gate repaints the obstacles out of view as a stage-up does.
  Seams::recolourObstacles = [] {
    if (StageProgression::SPInstance) StageProgression::SPInstance->RecolorObstacles();
  };
  // A death asks the advertisement manager; with none live nothing is loaded.
  Seams::rewardedLoaded = [] {
    return AdsManager::AdManagerInstance && AdsManager::AdManagerInstance->RewardedAdLoaded();
  };
  Seams::interstitialLoaded = [] {
    return AdsManager::AdManagerInstance && AdsManager::AdManagerInstance->InterstitialLoaded();
  };
  Seams::requestInterstitial = [] {
    if (AdsManager::AdManagerInstance) AdsManager::AdManagerInstance->RequestInterstitial();
  };
  Seams::showInterstitial = [] {
    if (AdsManager::AdManagerInstance) AdsManager::AdManagerInstance->ShowInterstitial();
  };
}

}  // namespace

SceneRefs BuildScene(engine::World& world, const Config& config) {
  SceneRefs refs;
  // Before anything draws a random number or reads a setting.
  ReplayRecorder::NoteSessionStart(world);
  world.BeginBuild();
  // One builder per subsystem, in this order; each reads and extends refs.
  BuildCoreScene(world, config, refs);
  BuildSettingsScene(world, refs);
  BuildTowerScene(world, config, refs);
  const PlayerScene flight = BuildPlayerScene(world, config, refs);
  BuildPowerUpScene(world, refs);
  BuildColorPadsScene(refs);
  BuildHitsScene(world, refs, flight);
  BuildShieldScene(world, flight);
  BuildServicesScene(world, config, refs);
  const ShopScene shop = BuildShopScene(world, config, refs);
  BuildAdsScene(world, config, refs);
  BuildSkyScene(world);
  if (UINavigation* nav = BuildMenusScene(world, config, refs)) ConnectShopNavigation(shop, *nav);
  if (flight.runTally) ConnectRunTally(shop, *flight.runTally);
  BuildFeelScene(world, refs);
  // Always last: the fade goes over every panel and the run state gets its references.
  FinishCoreScene(world, refs);
  ConnectSeams();
  BuildReplayScene(world, refs);
  BuildOnlineScene(world, refs);
  world.EndBuild();
  return refs;
}

}  // namespace game
