#include "game/scene/ReplayScene.h"

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "game/replay/DailyTower.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/SessionHost.h"
#include "game/scene/GameOverLayout.h"
#include "game/ui/UIKit.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kSoftInk{kInk.x, kInk.y, kInk.z, 0.78f};

// The daily tower's opening card, between the stage bar and the plane.
struct DailyCardLayout {
  UIRect card{.anchorMin = Vec2(0.5f, 0.66f), .anchorMax = Vec2(0.5f, 0.66f),
              .size = Vec2(900, 380)};
  UIRect title{.anchorMin = Vec2(0.5f, 0.8f), .anchorMax = Vec2(0.5f, 0.8f),
               .size = Vec2(820, 120)};
  UIRect day{.anchorMin = Vec2(0.5f, 0.5f), .anchorMax = Vec2(0.5f, 0.5f),
             .size = Vec2(820, 90)};
  UIRect words{.anchorMin = Vec2(0.5f, 0.2f), .anchorMax = Vec2(0.5f, 0.2f),
               .size = Vec2(840, 80)};
};
constexpr DailyCardLayout kDailyCard{};

constexpr UIRect Row(float y, Vec2 size) {
  return {.anchorMin = Vec2(0.5f, y), .anchorMax = Vec2(0.5f, y), .size = size};
}

// The replays' controls elsewhere: the lines they add to the game-over card
// (at its rows), the menu's way into the daily tower, and the playback's
// message over everything.
struct ReplayLayout {
  Vec2 dailyBest{800, 90};
  Vec2 dailyNote{860, 80};  // in the best run's button's place
  UIRect dailyButton{.anchorMin = Vec2(0.3f, 0.838f), .anchorMax = Vec2(0.3f, 0.838f),
                     .size = Vec2(440, 110)};
  UIRect message = Row(0.79f, Vec2(1000, 110));
};
constexpr ReplayLayout kReplay{};

void BuildDailyCard(engine::World& world, GameObject& canvas, DailyTower& daily) {
  engine::Image& card = MakeCard(world, "DailyCard", canvas, kDailyCard.card);
  // Touches go through to the plane: the run has already begun.
  card.raycastTarget = false;
  GameObject& c = card.Object();
  MakeCardTitle(world, "DailyCardTitle", c, "Daily tower", kDailyCard.title).raycastTarget = false;
  engine::Text& day =
      MakeLabel(world, "DailyCardDayText", c, "", kDailyCard.day, {.fontSize = 66, .color = kInk});
  day.raycastTarget = false;
  MakeLabel(world, "DailyCardText", c, "Everyone flies this tower today", kDailyCard.words,
            {.fontSize = 50, .color = kSoftInk})
      .raycastTarget = false;
  c.SetActive(false);
  daily.DailyCard = &c;
  daily.DailyCardDayText = &day;
}

}  // namespace

void BuildReplayScene(engine::World& world, SceneRefs& refs) {
  auto& recorder = world.CreateObject("ReplayRecorder").AddComponent<ReplayRecorder>();
  auto& daily = world.CreateObject("DailyTower").AddComponent<DailyTower>();
  const auto& at = layout::kGameOver;

  if (GameObject* panel = refs.gameOverPanel) {
    engine::Text& best = MakeLabel(world, "DailyBestText", *panel, "",
                                   Row(at.dailyBest, kReplay.dailyBest),
                                   {.fontSize = 60, .color = kSoftInk});
    best.Object().SetActive(false);
    daily.DailyBestText = &best;
    engine::Button& watch =
        MakeTextButton(world, "WatchBestRunButton", *panel, Row(at.watch, at.watchSize),
                       "Watch best run", kCardPill, {.fontSize = 58, .color = kInk});
    watch.onClick.push_back([] { SessionHost::Request(SessionKind::Watch); });
    recorder.WatchButton = &watch;
    // The best run's place, in a daily (which keeps no best run of its own).
    engine::Text& note = MakeLabel(world, "DailyNoteText", *panel,
                                   "Everyone flies this tower today",
                                   Row(at.watch, kReplay.dailyNote),
                                   {.fontSize = 48, .color = kSoftInk});
    note.Object().SetActive(false);
    daily.DailyNoteText = &note.Object();
  }
  if (GameObject* menu = refs.menuPanel) {
    engine::Button& button =
        MakeTextButton(world, "DailyButton", *menu, kReplay.dailyButton, "Daily tower",
                       kLightButton, {.fontSize = 54, .color = kInk});
    button.onClick.push_back([] { SessionHost::Request(SessionKind::Daily); });
    daily.DailyButton = &button;
  }
  if (refs.canvas) BuildDailyCard(world, refs.canvas->Object(), daily);

  // Over everything while a run is played back: it takes the player's
  // pointers (the playback's own taps and touches do not hit-test).
  GameObject& layer = world.CreateObject("ReplayCanvas");
  auto& canvas = layer.AddComponent<engine::Canvas>();
  canvas.referenceResolution = Vec2(1080, 1920);
  canvas.sortOrder = 100;
  MakeImage(world, "ReplayCover", layer, Stretch(), Color(0, 0, 0, 0));
  engine::Text& message = MakeLabel(world, "ReplayMessage", layer, "", kReplay.message,
                                    {.fontSize = 56, .color = Color(1)});
  recorder.Cover = &layer;
  recorder.MessageText = &message;
  layer.SetActive(false);
}

}  // namespace game
