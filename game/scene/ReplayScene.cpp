#include "game/scene/ReplayScene.h"

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "game/replay/DailyTower.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/SessionHost.h"
#include "game/ui/UIKit.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kCaption{0.75f, 0.82f, 1.0f, 1};

}  // namespace

void BuildReplayScene(engine::World& world, SceneRefs& refs) {
  auto& recorder = world.CreateObject("ReplayRecorder").AddComponent<ReplayRecorder>();
  auto& daily = world.CreateObject("DailyTower").AddComponent<DailyTower>();

  if (GameObject* panel = refs.gameOverPanel) {
    engine::Text& best = MakeLabel(
        world, "DailyBestText", *panel, "",
        {.anchorMin = Vec2(0.5f, 0.78f), .anchorMax = Vec2(0.5f, 0.78f), .size = Vec2(800, 100)},
        {.fontSize = 64, .color = kCaption});
    best.Object().SetActive(false);
    daily.DailyBestText = &best;
    engine::Button& watch = MakeTextButton(
        world, "WatchBestRunButton", *panel,
        {.anchorMin = Vec2(0.5f, 0.175f), .anchorMax = Vec2(0.5f, 0.175f), .size = Vec2(640, 130)},
        "Watch best run", kLightButton, {.fontSize = 60, .color = kInk});
    watch.onClick.push_back([] { SessionHost::Request(SessionKind::Watch); });
    recorder.WatchButton = &watch;
  }
  if (GameObject* menu = refs.menuPanel) {
    engine::Button& button = MakeTextButton(
        world, "DailyButton", *menu,
        {.anchorMin = Vec2(0.3f, 0.838f), .anchorMax = Vec2(0.3f, 0.838f), .size = Vec2(440, 110)},
        "Daily tower", kLightButton, {.fontSize = 54, .color = kInk});
    button.onClick.push_back([] { SessionHost::Request(SessionKind::Daily); });
    daily.DailyButton = &button;
  }

  // Over everything while a run is played back: it takes the player's
  // pointers (the playback's own taps and touches do not hit-test).
  GameObject& layer = world.CreateObject("ReplayCanvas");
  auto& canvas = layer.AddComponent<engine::Canvas>();
  canvas.referenceResolution = Vec2(1080, 1920);
  canvas.sortOrder = 100;
  MakeImage(world, "ReplayCover", layer, Stretch(), Color(0, 0, 0, 0));
  engine::Text& message = MakeLabel(
      world, "ReplayMessage", layer, "",
      {.anchorMin = Vec2(0.5f, 0.79f), .anchorMax = Vec2(0.5f, 0.79f), .size = Vec2(1000, 110)},
      {.fontSize = 56, .color = Color(1)});
  recorder.Cover = &layer;
  recorder.MessageText = &message;
  layer.SetActive(false);
}

}  // namespace game
