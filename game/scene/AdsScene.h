#pragma once
// The advertisements' part of the scene: "AdsManager" with its ad units from
// the configuration; on the menu panel the free-crystals offer
// ("RewardedAdButton", hidden until a rewarded advertisement has loaded) and
// the cooldown ("TimerObject" with "TimerText"), one at a time; "RewardPanel"
// announcing the gift ("RewardCrystalsText", closed by "CollectButton"); and
// the continue offer "ContinueCanvas" (intro on "AboutImage", ring
// "TimerRing", "ContinueButton", "NoThanksButton").

#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/SceneBuilder.h"

namespace game {

class AdsManager;
class ContinueCanvasControl;

struct AdsScene {
  AdsManager* adsManager = nullptr;
  ContinueCanvasControl* continueControl = nullptr;
  engine::GameObject* continueCanvas = nullptr;
  engine::GameObject* rewardPanel = nullptr;
  engine::GameObject* rewardedAdButton = nullptr;
  engine::GameObject* timerObject = nullptr;
};

// Needs the run core's canvas and panels; uses the orbit and the game-over
// panel when earlier builders made them. A bad "ads" section is reported on
// the error log and leaves the ad units empty (every load then fails).
AdsScene BuildAdsScene(engine::World& world, const Config& config, SceneRefs& refs);

}  // namespace game
