#include "game/scene/FeelScene.h"

#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Meshes.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/feel/RunCues.h"
#include "game/feel/SpeedStreaks.h"
#include "game/art/Sounds.h"
#include "game/menus/RunMusic.h"
#include "game/menus/UISounds.h"
#include "game/ui/UIKit.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kFlash{1.0f, 0.96f, 0.9f, 0};
// Deep blue as the score is: it reads on the pale tower and on the sky.
constexpr Color kReadyInk{0.08f, 0.12f, 0.25f, 1};
constexpr Color kStageInk{1.0f, 0.62f, 0.1f, 1};

RunCues* BuildRunCues(engine::World& world, const SceneRefs& refs) {
  GameObject& o = world.CreateObject("RunCues");
  auto& cues = o.AddComponent<RunCues>();
  cues.GMI = refs.gameManager;
  if (refs.canvas) {
    // On the canvas itself: a death hides the in-run panels, not this.
    engine::Image& flash = MakeImage(world, "DeathFlash", refs.canvas->Object(), Stretch(), kFlash);
    flash.raycastTarget = false;  // a flash never takes the tap meant for Retry
    flash.Object().SetActive(false);
    cues.DeathFlash = &flash;
  }
  if (refs.gamePanel) {
    engine::Text& ready = MakeLabel(
        world, "ReadyText", *refs.gamePanel, "Ready",
        {.anchorMin = Vec2(0.5f, 0.64f), .anchorMax = Vec2(0.5f, 0.64f), .size = Vec2(900, 220)},
        {.fontSize = 160, .color = kReadyInk});
    ready.Object().SetActive(false);
    cues.ReadyText = &ready;
    // Under the stage bar, whose numbers it repeats large.
    engine::Text& stage = MakeLabel(world, "StageUpText", *refs.gamePanel, "Stage 0",
                                    {.anchorMin = Vec2(0.5f, 1),
                                     .anchorMax = Vec2(0.5f, 1),
                                     .position = Vec2(0, -450),
                                     .size = Vec2(900, 150)},
                                    {.fontSize = 110, .color = kStageInk});
    stage.Object().SetActive(false);
    cues.StageUpText = &stage;
  }
  return &cues;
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
  return out;
}

}  // namespace game
