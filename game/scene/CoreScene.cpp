// The run core's part of the scene: the run state, the main camera, the screen
// canvas with the menu and in-game panels, and the plus text in the world.

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Render.h"
#include "game/core/GameManager.h"
#include "game/core/PraiseWordFade.h"
#include "game/scene/SceneBuilder.h"
#include "game/ui/UIKit.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr Color kPraise{1.0f, 0.55f, 0.1f, 1};
constexpr Color kBonus{0.95f, 0.2f, 0.6f, 1};
constexpr Color kTitleBand{1, 1, 1, 0.62f};

// The title mark: the name's letters on paper tiles, each with a corner
// folded back in a palette colour, and a paper dart taking off from the last
// letter, inside the band; all shapes the game draws itself.
struct TitleLayout {
  float anchorY;     // the band's centre, a share of the menu's height
  float bandHeight;  // the band: the screen's width less a margin
  float bandMargin;
  Vec2 tile;         // a letter's tile
  float gap;         // between tiles
  float letterSize;
  float fold;        // the folded corner's side
  Vec2 plane;        // the dart's size and where it flies from the band's centre
  Vec2 planeAt;
};
constexpr TitleLayout kTitle{.anchorY = 0.72f,
                             .bandHeight = 300,
                             .bandMargin = 60,
                             .tile = Vec2(110, 150),
                             .gap = 10,
                             .letterSize = 110,
                             .fold = 40,
                             .plane = Vec2(90),
                             .planeAt = Vec2(462, 78)};
constexpr std::string_view kTitleWord = "SKYFOLD";
constexpr Color kTile{1, 1, 1, 0.96f};
// Opaque enough that an obstacle passing behind the play control never hides it.
constexpr Color kPlayPill{1, 1, 1, 0.6f};
// Warm white on the plus text's dark plate.
constexpr Color kPlusInk{1.0f, 0.93f, 0.55f, 1};

// A word or number that arrives pops: it overshoots its size, then settles.
engine::AnimTrack PopTrack() {
  return {.kind = engine::AnimTrack::Kind::Scale,
          .keys = {{0, engine::Vec4(0.6f)}, {0.09f, engine::Vec4(1.3f)}, {0.22f, engine::Vec4(1)}}};
}

void BuildRunState(engine::World& world, const Config& config, SceneRefs& refs) {
  engine::GameObject& o = world.CreateObject("GameManager");
  GameManager& gm = o.AddComponent<GameManager>();
  gm.PlaneOrbitSpeed = config.core.planeOrbitSpeed;
  gm.CloudSpeed = config.core.cloudSpeed;
  gm.Colors.reserve(config.core.palette.size());
  for (const PaletteColor& p : config.core.palette) {
    auto m = std::make_shared<engine::Material>();
    m->name = p.name;
    m->baseColor = Color(p.rgb, 1);  // "_BaseColor"
    gm.Colors.push_back(std::move(m));
  }
  refs.gameManager = &gm;
}

void BuildCamera(engine::World& world, SceneRefs& refs) {
  engine::GameObject& o = world.CreateObject("MainCamera");
  o.SetTag("MainCamera");
  // A provisional view of the tower from behind and above; the flight rig
  // places the camera for real.
  const Vec3 at(0, 10, -30);
  const float pitch = glm::degrees(std::atan2(at.y, -at.z));
  o.SetPositionAndRotation(at, engine::EulerDeg(pitch, 0, 0));
  auto& camera = o.AddComponent<engine::Camera>();
  if (!world.mainCamera) world.mainCamera = &camera;
  refs.mainCamera = &camera;
}

void BuildTitleMark(engine::World& world, const Config& config, engine::GameObject& panel) {
  // A soft pale band across the screen behind the title: the attract mode's
  // obstacles slide past under it, and the title stays clear of them.
  engine::Image& band = MakeImage(world, "TitleBand", panel,
                                  {.anchorMin = Vec2(0, kTitle.anchorY),
                                   .anchorMax = Vec2(1, kTitle.anchorY),
                                   .size = Vec2(-kTitle.bandMargin, kTitle.bandHeight)},
                                  kTitleBand);
  band.cornerRadius = 60;
  band.raycastTarget = false;
  const size_t letters = kTitleWord.size();
  const float span = float(letters) * kTitle.tile.x + float(letters - 1) * kTitle.gap;
  for (size_t i = 0; i < letters; ++i) {
    const std::string n = std::to_string(i);
    const float x = -span * 0.5f + kTitle.tile.x * 0.5f + float(i) * (kTitle.tile.x + kTitle.gap);
    engine::Text& letter = MakePlatedLabel(world, "TitleLetter" + n, band.Object(),
                                           kTitleWord.substr(i, 1),
                                           {.position = Vec2(x, 0), .size = kTitle.tile},
                                           {.fontSize = kTitle.letterSize, .color = kInk}, kTile);
    letter.Object().GetComponent<engine::Image>()->cornerRadius = 18;
    const std::vector<PaletteColor>& palette = config.core.palette;
    const Color fold = palette.empty() ? kInk : Color(palette[i % palette.size()].rgb, 1);
    MakeIcon(world, "TitleFold" + n, letter.Object(),
             {.anchorMin = Vec2(1, 0), .anchorMax = Vec2(1, 0), .pivot = Vec2(1, 0),
              .position = Vec2(-3, 3), .size = Vec2(kTitle.fold)},
             "Fold", fold);
  }
  MakeIcon(world, "TitlePlane", band.Object(), {.position = kTitle.planeAt, .size = kTitle.plane},
           "PaperPlane");
}

void BuildMenuPanel(engine::World& world, const Config& config, engine::GameObject& canvas,
                    SceneRefs& refs) {
  engine::GameObject& panel = MakePanel(world, "MenuPanel", canvas);
  BuildTitleMark(world, config, panel);

  // "Tap to play" means anywhere: the start control covers the whole menu.
  // Every control built after it (the sound switches, ...) lies over it and
  // takes its own taps; the pill only shows where a thumb would go.
  engine::GameObject& play = world.CreateObject("PlayButton", &panel);
  auto& button = play.AddComponent<engine::Button>();
  Place(button, Stretch());
  // Clear until pressed, then a faint wash: a button's own image shows its state.
  engine::Image& wash = play.AddComponent<engine::Image>();
  Place(wash, Stretch());
  wash.color = Color(1);
  button.normalColor = Color(1, 1, 1, 0);
  button.pressedColor = Color(1, 1, 1, 0.08f);
  engine::Image& pill = MakeImage(
      world, "PlayPill", play,
      {.anchorMin = Vec2(0.5f, 0.22f), .anchorMax = Vec2(0.5f, 0.22f), .size = Vec2(760, 200)},
      kPlayPill);
  pill.cornerRadius = 100;
  pill.raycastTarget = false;
  MakeLabel(world, "TapToPlayText", pill.Object(), "Tap to play", Stretch(),
            {.fontSize = 80, .color = kInk});

  refs.menuPanel = &panel;
  refs.playButton = &button;
}

// The start control: leave the menu for the in-game panel and begin the run.
// Bound here, first, so that whatever later builders append runs after it.
void BindPlayButton(SceneRefs& refs) {
  GameManager* gm = refs.gameManager;
  engine::GameObject* menu = refs.menuPanel;
  engine::GameObject* game = refs.gamePanel;
  refs.playButton->onClick.push_back([gm, menu, game] {
    menu->SetActive(false);
    game->SetActive(true);
    gm->GameStart();
  });
}

void BuildGamePanel(engine::World& world, engine::GameObject& canvas, SceneRefs& refs) {
  // The in-run interface: a death hides it whole, while the run flow shows and
  // hides the game panel inside it.
  engine::GameObject& inGame = MakePanel(world, "InGameCanvas", canvas);
  refs.inGameCanvas = &inGame;
  engine::GameObject& panel = MakePanel(world, "GamePanel", inGame);
  panel.SetActive(false);

  refs.scoreText = &MakeLabel(world, "ScoreText", panel, "0",
                              {.anchorMin = Vec2(0.5f, 1),
                               .anchorMax = Vec2(0.5f, 1),
                               .pivot = Vec2(0.5f, 1),
                               .position = Vec2(0, -120),
                               .size = Vec2(900, 210)},
                              {.fontSize = 160, .color = kInk});
  // On its plate, so the count reads on every sky and over obstacles.
  refs.crystalsText =
      &MakePlatedLabel(world, "CrystalsText", panel, "0",
                       {.anchorMin = Vec2(1, 1),
                        .anchorMax = Vec2(1, 1),
                        .pivot = Vec2(1, 1),
                        .position = Vec2(-150, -60),
                        .size = Vec2(240, 90)},
                       {.fontSize = 64, .color = kInk});
  // The crystal beside the count, so the number says what it counts.
  engine::Image& crystal = MakeImage(world, "CrystalsIcon", panel,
                                     {.anchorMin = Vec2(1, 1),
                                      .anchorMax = Vec2(1, 1),
                                      .pivot = Vec2(1, 1),
                                      .position = Vec2(-60, -60),
                                      .size = Vec2(84, 90)},
                                     kCrystalTint);
  crystal.sprite = "Crystal";
  crystal.raycastTarget = false;

  engine::Text& word = MakeLabel(
      world, "InGameText", panel, "",
      {.anchorMin = Vec2(0.5f, 0.62f), .anchorMax = Vec2(0.5f, 0.62f), .size = Vec2(1000, 160)},
      {.fontSize = 110, .color = kPraise});
  word.Object().SetActive(false);
  // The word holds, fades, and then switches itself off; the next word of the
  // streak switches it on again, or, if it is still up, replays the fade.
  auto& wordAnim = word.Object().AddComponent<engine::Animator>();
  engine::AnimState& fade = wordAnim.AddState("InGameTextFade", 1.25f);
  fade.tracks.push_back(
      {.kind = engine::AnimTrack::Kind::Alpha,
       .keys = {{0, engine::Vec4(1)}, {0.8f, engine::Vec4(1)}, {1.2f, engine::Vec4(0)}}});
  fade.tracks.push_back(PopTrack());
  engine::GameObject* wordObject = &word.Object();
  fade.events.push_back({1.25f, [wordObject] { wordObject->SetActive(false); }});
  wordAnim.defaultState = "InGameTextFade";
  auto& replay = word.Object().AddComponent<PraiseWordFade>();
  replay.word = &word;
  replay.fade = &wordAnim;
  replay.fadeState = "InGameTextFade";
  refs.inGameText = &word;
  refs.inGameTextAnimator = &wordAnim;

  engine::Text& bonus = MakeLabel(
      world, "BonusText", panel, "Bonus Round!",
      {.anchorMin = Vec2(0.5f, 0.75f), .anchorMax = Vec2(0.5f, 0.75f), .size = Vec2(1000, 150)},
      {.fontSize = 96, .color = kBonus});
  bonus.Object().SetActive(false);
  refs.bonusText = &bonus.Object();

  refs.gamePanel = &panel;
}

void BuildPlusText(engine::World& world, SceneRefs& refs) {
  // In screen space, on a plate of its own: the in-run look (game/feel/RunHud)
  // keeps it beside the plane and lifts it, so it reads on every sky, never
  // drifts off the tower and never shows mirrored. Hidden until the first
  // broken obstacle plays the animation.
  if (!refs.gamePanel) return;
  engine::Text& plus =
      MakePlateLabel(world, "PlusText", *refs.gamePanel, {.size = Vec2(230, 130)}, "",
                     {.fontSize = 96, .color = kPlusInk}, Color(kDarkPlate.x, kDarkPlate.y, kDarkPlate.z, 0),
                     "PTextCanvas");
  plus.color.w = 0;
  engine::GameObject& plate = *plus.Object().Parent();
  auto& anim = plate.AddComponent<engine::Animator>();
  engine::AnimState& rise = anim.AddState("PlusTextAnim", 0.6f);
  rise.tracks.push_back(
      {.kind = engine::AnimTrack::Kind::Alpha,
       .keys = {{0, engine::Vec4(1)}, {0.35f, engine::Vec4(1)}, {0.6f, engine::Vec4(0)}}});

  refs.pTextCanvas = &plate;
  refs.plusText = &plus;
  refs.plusTextAnimator = &anim;
}

}  // namespace

void BuildCoreScene(engine::World& world, const Config& config, SceneRefs& refs) {
  BuildRunState(world, config, refs);
  BuildCamera(world, refs);

  engine::GameObject& canvasObject = world.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.referenceResolution = Vec2(1080, 1920);
  refs.canvas = &canvas;
  BuildMenuPanel(world, config, canvasObject, refs);
  BuildGamePanel(world, canvasObject, refs);
  BindPlayButton(refs);
  BuildPlusText(world, refs);
}

void FinishCoreScene(engine::World& world, SceneRefs& refs) {
  // Last child of the canvas, so the fade covers every panel built before it.
  engine::Image* fade = nullptr;
  engine::Animator* fadeAnim = nullptr;
  if (refs.canvas) {
    fade = &MakeImage(world, "FadePanel", refs.canvas->Object(), Stretch(), Color(0, 0, 0, 0));
    fade->Object().SetActive(false);
    // A fade that a replaced sequence left shown (transparent by then) must
    // never swallow the player's taps.
    fade->raycastTarget = false;
    fadeAnim = &fade->Object().AddComponent<engine::Animator>();
    engine::AnimState& s = fadeAnim->AddState("FadePanel", GameManager::kFadeStep);
    s.tracks.push_back(
        {.kind = engine::AnimTrack::Kind::Alpha,
         .keys = {{0, engine::Vec4(0)}, {0.25f, engine::Vec4(1)}, {0.5f, engine::Vec4(0)}}});
  }
  refs.fadePanel = fade;
  refs.fadeAnimator = fadeAnim;

  GameManager* gm = refs.gameManager;
  if (!gm) return;
  gm->PTextCanvas = refs.pTextCanvas;
  gm->Player = refs.player;
  gm->PlusTextAnimator = refs.plusTextAnimator;
  gm->InGameTextAnimator = refs.inGameTextAnimator;
  gm->ScoreText = refs.scoreText;
  gm->CrystalsText = refs.crystalsText;
  gm->InGameText = refs.inGameText;
  gm->PlusText = refs.plusText;
  gm->FadePanel = refs.fadePanel;
  gm->FadeAnimator = refs.fadeAnimator;
  gm->GamePanel = refs.gamePanel;
  gm->MenuPanel = refs.menuPanel;
  gm->BonusText = refs.bonusText;
  gm->Wright = refs.wright;
  gm->LightningAura = refs.lightningAura;
}

}  // namespace game
