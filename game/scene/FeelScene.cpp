#include "game/scene/FeelScene.h"

#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Meshes.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/feel/RunCues.h"
#include "game/feel/RunHud.h"
#include "game/feel/SpeedStreaks.h"
#include "game/art/Sounds.h"
#include "game/hits/PaperPlaneCollisionControl.h"
#include "game/hits/WrightCollisionControl.h"
#include "game/menus/FirstFlightGuide.h"
#include "game/menus/RunMusic.h"
#include "game/menus/UISounds.h"
#include "game/ui/UIKit.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Warm white until a death says what killed (its colour is the flash's then).
constexpr Color kFlash{1.0f, 0.96f, 0.9f, 0};
// Deep blue as the score is: it reads on the pale tower and on the sky.
constexpr Color kReadyInk{0.08f, 0.12f, 0.25f, 1};
constexpr Color kStageInk{1.0f, 0.62f, 0.1f, 1};

// Where the run's big words come up on the in-run panel.
struct CuesLayout {
  UIRect ready{.anchorMin = Vec2(0.5f, 0.64f), .anchorMax = Vec2(0.5f, 0.64f),
               .size = Vec2(900, 220)};
  // Under the stage bar, whose numbers it repeats large.
  UIRect stageUp{.anchorMin = Vec2(0.5f, 1), .anchorMax = Vec2(0.5f, 1),
                 .position = Vec2(0, -450), .size = Vec2(900, 150)};
};
constexpr CuesLayout kCues{};

RunCues* BuildRunCues(engine::World& world, const SceneRefs& refs) {
  GameObject& o = world.CreateObject("RunCues");
  auto& cues = o.AddComponent<RunCues>();
  cues.GMI = refs.gameManager;
  // Live or not: the second plane waits switched off until it is chosen.
  for (const auto& object : world.Objects()) {
    if (auto* c = object->GetComponent<PaperPlaneCollisionControl>()) cues.PaperHits = c;
    if (auto* c = object->GetComponent<WrightCollisionControl>()) cues.WrightHits = c;
  }
  if (refs.canvas) {
    // On the canvas itself: a death hides the in-run panels, not this.
    engine::Image& flash = MakeImage(world, "DeathFlash", refs.canvas->Object(), Stretch(), kFlash);
    flash.raycastTarget = false;  // a flash never takes the tap meant for Retry
    flash.Object().SetActive(false);
    cues.DeathFlash = &flash;
  }
  if (refs.gamePanel) {
    engine::Text& ready = MakeLabel(world, "ReadyText", *refs.gamePanel, "Ready", kCues.ready,
                                    {.fontSize = 160, .color = kReadyInk});
    ready.Object().SetActive(false);
    cues.ReadyText = &ready;
    engine::Text& stage = MakeLabel(world, "StageUpText", *refs.gamePanel, "Stage 0", kCues.stageUp,
                                    {.fontSize = 110, .color = kStageInk});
    stage.Object().SetActive(false);
    cues.StageUpText = &stage;
  }
  return &cues;
}

// Where the run's readouts sit on the in-run panel (reference pixels of the
// 1080 x 1920 canvas).
struct HudLayout {
  // The warning's glow: full-width bands standing on the bottom edge, lowest
  // (tallest, faintest) first, so together they fade upwards.
  float bandHeights[RunHud::kGlowBands] = {330, 200, 90};
  UIRect arrow{.anchorMin = Vec2(0.5f, 0), .anchorMax = Vec2(0.5f, 0), .position = Vec2(0, 190),
               .size = Vec2(170, 170)};
  // Right of the score, level with its digits.
  UIRect multiplier{.anchorMin = Vec2(0.5f, 1), .anchorMax = Vec2(0.5f, 1),
                    .position = Vec2(330, -230), .size = Vec2(210, 110)};
  // Low, clear of the praise words, the guide's hints and the plane: a fever
  // flies high, so the bottom warning hardly ever shares the place.
  UIRect fever{.anchorMin = Vec2(0.5f, 0.14f), .anchorMax = Vec2(0.5f, 0.14f),
               .size = Vec2(640, 150)};

  constexpr UIRect Band(int i) const {
    return {.anchorMin = Vec2(0, 0),
            .anchorMax = Vec2(1, 0),
            .pivot = Vec2(0.5f, 0),
            .size = Vec2(0, bandHeights[i])};
  }
};
constexpr HudLayout kHud{};

constexpr Color kWarnGlow{1.0f, 0.22f, 0.16f, 0};
constexpr Color kWarnArrow{1, 1, 1, 1};
constexpr Color kMultiplierInk{1.0f, 0.78f, 0.25f, 1};
constexpr Color kFeverInk{1.0f, 0.85f, 0.2f, 1};

// The first flight's hint on a plate of its own, shown and hidden with it.
void PlateTheGuide(engine::World& world) {
  auto* guide = world.FindComponent<FirstFlightGuide>();
  if (!guide || !guide->HintText) return;
  const bool shown = guide->HintText->Object().ActiveSelf();
  engine::Image& plate = PutOnPlate(world, *guide->HintText, "GuideTextPlate");
  guide->HintText->Object().SetActive(true);
  plate.Object().SetActive(shown);
  guide->HintPlate = &plate.Object();
}

RunHud* BuildRunHud(engine::World& world, const SceneRefs& refs) {
  GameObject& o = world.CreateObject("RunHud");
  auto& hud = o.AddComponent<RunHud>();
  hud.GMI = refs.gameManager;
  auto& source = world.CreateObject("WarningSource", &o).AddComponent<engine::AudioSource>();
  source.group = "SFX";
  hud.WarningSource = &source;
  hud.WarningBlip = MakeSound("BottomWarning");
  hud.ScoreText = refs.scoreText;
  hud.PlusText = refs.plusText;
  if (refs.pTextCanvas) hud.PlusPlate = refs.pTextCanvas->GetComponent<engine::Image>();
  if (!refs.gamePanel) return &hud;
  GameObject& panel = *refs.gamePanel;
  for (int i = 0; i < RunHud::kGlowBands; ++i) {
    engine::Image& band = MakeImage(world, "WarningGlow" + std::to_string(i), panel, kHud.Band(i),
                                    kWarnGlow);
    band.raycastTarget = false;
    hud.GlowBands[size_t(i)] = &band;
  }
  hud.WarningArrow = &MakeIcon(world, "WarningArrow", panel, kHud.arrow, "ArrowUp", kWarnArrow);
  hud.MultiplierText = &MakePlateLabel(world, "MultiplierText", panel, kHud.multiplier, "x2",
                                       {.fontSize = 80, .color = kMultiplierInk});
  hud.MultiplierPlate = hud.MultiplierText->Object().Parent()->GetComponent<engine::Image>();
  hud.FeverText = &MakePlateLabel(world, "FeverText", panel, kHud.fever, "FEVER x10",
                                  {.fontSize = 110, .color = kFeverInk});
  return &hud;
}

// Enough to fill the view at a boost; a third of them show at the normal speed.
constexpr int kStreaks = 18;
constexpr float kStreakThickness = 0.08f;

SpeedStreaks* BuildSpeedStreaks(engine::World& world, const SceneRefs& refs) {
  GameObject* rig = world.Find("OrbitRig");
  if (!rig) return nullptr;
  GameObject& o = world.CreateObject("SpeedStreaks", rig);
  auto& streaks = o.AddComponent<SpeedStreaks>();
  streaks.GMI = refs.gameManager;
  auto material = std::make_shared<engine::Material>();
  material->name = "SpeedStreak";
  material->SetColor("_BaseColor", Color(1, 1, 1, 0));
  material->unlit = true;
  material->transparent = true;
  streaks.StreakMaterial = material;
  const engine::MeshRef mesh = engine::Box({kStreakThickness, kStreakThickness, 1});
  for (int i = 0; i < kStreaks; ++i) {
    GameObject& s = world.CreateObject("Streak" + std::to_string(i), &o);
    auto& r = s.AddComponent<engine::Renderer>();
    r.mesh = mesh;
    r.sharedMaterial = material;
    r.transparentQueue = true;
    streaks.Streaks.push_back(&r);
  }
  return &streaks;
}

// The interface's sounds, on a source of their own beside the sound desk's.
UISounds* BuildUISounds(engine::World& world) {
  GameObject& o = world.CreateObject("UISounds", world.Find("AudioManager"));
  auto& sounds = o.AddComponent<UISounds>();
  auto& source = world.CreateObject("UISource", &o).AddComponent<engine::AudioSource>();
  source.group = "SFX";
  sounds.UISource = &source;
  sounds.Click = MakeSound("Click");
  sounds.Purchase = MakeSound("Purchase");
  return &sounds;
}

// The sting plays as the panel comes, whichever way it comes (a death, the
// continue declined or run out), and a retry that hides the panel cuts it.
void BuildGameOverSting(engine::World& world, const SceneRefs& refs) {
  if (!refs.gameOverPanel) return;
  auto& sting =
      world.CreateObject("GameOverSting", refs.gameOverPanel).AddComponent<engine::AudioSource>();
  sting.group = "SFX";
  sting.clip = MakeSound("GameOver");
  sting.playOnEnable = true;
}

RunMusic* BuildRunMusic(engine::World& world, const SceneRefs& refs) {
  GameObject* desk = world.Find("AudioManager");
  GameObject* music = world.Find("MusicSource");
  if (!desk || !music) return nullptr;
  auto& run = desk->AddComponent<RunMusic>();
  run.MusicSource = music->GetComponent<engine::AudioSource>();
  run.MenuMusic = run.MusicSource ? run.MusicSource->clip : nullptr;
  run.GameMusic = MakeSound("GameMusic");
  run.GameOverPanel = refs.gameOverPanel;
  run.GMI = refs.gameManager;
  return &run;
}

}  // namespace

FeelScene BuildFeelScene(engine::World& world, const SceneRefs& refs) {
  FeelScene out;
  out.cues = BuildRunCues(world, refs);
  out.streaks = BuildSpeedStreaks(world, refs);
  out.sounds = BuildUISounds(world);
  BuildGameOverSting(world, refs);
  out.music = BuildRunMusic(world, refs);
  out.hud = BuildRunHud(world, refs);
  PlateTheGuide(world);
  return out;
}

}  // namespace game
