// The menus' part of the scene: the back key, pause, help, credits and links,
// and the frame rate. Panels are full-screen overlays on the canvas: a shade
// that takes every tap (so nothing below starts a run or flaps) and a card.

#include "game/scene/MenusScene.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "game/config/LinksConfig.h"
#include "game/menus/AudioManager.h"
#include "game/menus/HelpMenu.h"
#include "game/menus/MenuExit.h"
#include "game/menus/UINavigation.h"
#include "game/services/AchievementsScreen.h"
#include "game/services/LeaderboardScreen.h"
#include "game/services/PlayServices.h"
#include "game/menus/MusicLinks.h"
#include "game/menus/PauseScript.h"
#include "game/menus/UIManager.h"
#include "game/player/PlaneMovement.h"
#include "game/player/WrightMovement.h"
#include "game/menus/PrivacyPolicy.h"
#include "game/menus/VSync.h"
#include "game/ui/UIKit.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;

constexpr Color kPictureSky{0.62f, 0.8f, 0.97f, 1};
constexpr Color kTower{0.93f, 0.91f, 0.86f, 1};
constexpr Color kRed{0.95f, 0.18f, 0.24f, 1};
constexpr Color kBlue{0.12f, 0.55f, 1.0f, 1};
constexpr Color kGreen{0.2f, 0.85f, 0.35f, 1};
constexpr Color kYellow{1.0f, 0.82f, 0.1f, 1};
constexpr Color kOrange{1.0f, 0.55f, 0.1f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The colour comes in by value, so the shared constants stay as they are; w is the alpha.
Color WithAlpha(Color c, float a) {
  c.w = a;
  return c;
}

constexpr UIRect At(Vec2 anchor, Vec2 size, Vec2 position = Vec2(0)) {
  return {.anchorMin = anchor, .anchorMax = anchor, .position = position, .size = size};
}

constexpr UIRect TopCorner(float x, float side) {
  const Vec2 corner(x < 0 ? 1.0f : 0.0f, 1);
  return {.anchorMin = corner,
          .anchorMax = corner,
          .pivot = corner,
          .position = Vec2(x, -60),
          .size = Vec2(side)};
}

// A card's close control, in its top right corner.
constexpr UIRect CloseCorner() {
  return {.anchorMin = Vec2(1), .anchorMax = Vec2(1), .pivot = Vec2(1), .position = Vec2(-30),
          .size = Vec2(130)};
}

// The round buttons in the screen's top corners: pause in the run, help and
// credits on the menu.
struct CornerButtonsLayout {
  UIRect pause = TopCorner(60, 150);
  UIRect help = TopCorner(-60, 150);
  UIRect credits = TopCorner(-240, 150);
};
constexpr CornerButtonsLayout kCornerButtons{};

// The help card: each page's title, picture, words and number, the page
// arrows and the close control, in reference pixels and fractions of the card.
struct HelpLayout {
  Vec2 card{960, 1500};
  UIRect title = At(Vec2(0.5f, 0.925f), Vec2(760, 120));
  UIRect picture = At(Vec2(0.5f, 0.6f), Vec2(800, 600));
  UIRect text = At(Vec2(0.5f, 0.27f), Vec2(800, 300));
  UIRect pageNumber = At(Vec2(0.5f, 0.075f), Vec2(300, 80));
  UIRect previous = At(Vec2(0.14f, 0.075f), Vec2(150));
  UIRect next = At(Vec2(0.86f, 0.075f), Vec2(150));
  UIRect close = CloseCorner();
};
constexpr HelpLayout kHelp{};

// The credits card: the music's credit and the two links.
struct CreditsLayout {
  Vec2 card{900, 1080};
  UIRect title = At(Vec2(0.5f, 0.88f), Vec2(700, 120));
  UIRect music = At(Vec2(0.5f, 0.74f), Vec2(700, 90));
  UIRect musicCredit = At(Vec2(0.5f, 0.6f), Vec2(760, 190));
  UIRect licences = At(Vec2(0.5f, 0.4f), Vec2(680, 140));
  UIRect privacy = At(Vec2(0.5f, 0.2f), Vec2(680, 140));
  UIRect close = CloseCorner();
};
constexpr CreditsLayout kCredits{};

// The back key's question: its words and the two answers.
struct QuitLayout {
  Vec2 card{860, 620};
  UIRect text = At(Vec2(0.5f, 0.7f), Vec2(760, 140));
  UIRect yes = At(Vec2(0.27f, 0.28f), Vec2(320, 150));
  UIRect no = At(Vec2(0.73f, 0.28f), Vec2(320, 150));
};
constexpr QuitLayout kQuit{};

constexpr LabelStyle kPillLabel{.fontSize = 64, .color = kInk};

engine::Button& PillButton(World& world, std::string name, GameObject& parent, const UIRect& rect,
                           std::string_view label) {
  return MakeTextButton(world, std::move(name), parent, rect, label, kCardPill, kPillLabel);
}

Overlay MakeOverlay(World& world, const char* name, GameObject& canvas, Vec2 cardSize) {
  return game::MakeOverlay(world, name, canvas, At(Vec2(0.5f), cardSize));
}

// The pause card: Resume, Home and the sound and vibration switches, in
// reference pixels and fractions of the card.
struct PauseLayout {
  Vec2 card{820, 1060};
  UIRect title = At(Vec2(0.5f, 0.87f), Vec2(700, 150));
  UIRect resume = At(Vec2(0.5f, 0.62f), Vec2(280));
  UIRect home = At(Vec2(0.5f, 0.355f), Vec2(560, 150));
  UIRect sound = At(Vec2(0.36f, 0.14f), Vec2(150));
  UIRect vibration = At(Vec2(0.64f, 0.14f), Vec2(150));
};
constexpr PauseLayout kPause{};

engine::Image& Shape(World& world, const char* name, GameObject& parent, const UIRect& rect,
                     Color color, std::string_view sprite = {}, float corner = 0) {
  engine::Image& i = MakeIcon(world, name, parent, rect, sprite, color);
  i.cornerRadius = corner;
  return i;
}

// ---- the help pages' pictures, made of shapes and icons ----

// Where the pictures put their shapes, in reference pixels and fractions of
// the picture.
struct HelpPicturesLayout {
  // How to fly: the tower, the plane beside it, hold and let go either side.
  UIRect tower = At(Vec2(0.5f), Vec2(150, 460));
  UIRect flyPlane = At(Vec2(0.5f), Vec2(120), Vec2(-150, -20));
  UIRect holdArrow = At(Vec2(0.17f, 0.62f), Vec2(200, 180));
  UIRect holdText = At(Vec2(0.17f, 0.25f), Vec2(240, 90));
  UIRect letGoArrow = At(Vec2(0.83f, 0.62f), Vec2(200, 180));
  UIRect letGoText = At(Vec2(0.83f, 0.25f), Vec2(240, 90));
  // Colours: the plane over a block it breaks and one it crashes into.
  UIRect coloursPlane = At(Vec2(0.5f, 0.78f), Vec2(130));
  UIRect sameColour = At(Vec2(0.28f, 0.36f), Vec2(230));
  UIRect breaks = At(Vec2(0.28f, 0.36f), Vec2(130));
  UIRect otherColour = At(Vec2(0.72f, 0.36f), Vec2(230));
  UIRect crashes = At(Vec2(0.72f, 0.36f), Vec2(130));
  // Power-ups: two by two, each icon over its word.
  float powerUpColumns[2] = {0.27f, 0.73f};
  float powerUpRows[2] = {0.7f, 0.25f};
  // The shop: its icon, a price, a column of colour swatches and a sky.
  UIRect shop = At(Vec2(0.5f, 0.64f), Vec2(230));
  UIRect price = At(Vec2(0.38f, 0.24f), Vec2(90));
  UIRect priceText = At(Vec2(0.55f, 0.24f), Vec2(200, 90));
  float swatchX = 0.87f;
  float swatchBottom = 0.2f;
  float swatchStep = 0.17f;
  UIRect sky = At(Vec2(0.13f, 0.55f), Vec2(110, 200));
  UIRect skySun = At(Vec2(0.13f, 0.55f), Vec2(50), Vec2(0, 45));

  constexpr Vec2 PowerUp(size_t i) const { return Vec2(powerUpColumns[i % 2], powerUpRows[i / 2]); }
  constexpr UIRect PowerUpIcon(size_t i) const { return At(PowerUp(i), Vec2(150), Vec2(0, 25)); }
  constexpr UIRect PowerUpWord(size_t i) const {
    return At(PowerUp(i), Vec2(320, 70), Vec2(0, -85));
  }
  constexpr UIRect Swatch(size_t i) const {
    return At(Vec2(swatchX, swatchBottom + swatchStep * float(i)), Vec2(80));
  }
};
constexpr HelpPicturesLayout kHelpPictures{};

void FlyPicture(World& world, GameObject& pic) {
  const HelpPicturesLayout& at = kHelpPictures;
  Shape(world, "Tower", pic, at.tower, kTower, {}, 24);
  Shape(world, "Plane", pic, at.flyPlane, kRed, "Play");
  MakeLabel(world, "HoldArrow", pic, "↑", at.holdArrow, {.fontSize = 170, .color = kInk});
  MakeLabel(world, "HoldText", pic, "Hold", at.holdText, {.fontSize = 60, .color = kInk});
  MakeLabel(world, "LetGoArrow", pic, "↓", at.letGoArrow, {.fontSize = 170, .color = kInk});
  MakeLabel(world, "LetGoText", pic, "Let go", at.letGoText, {.fontSize = 60, .color = kInk});
}

void ColoursPicture(World& world, GameObject& pic) {
  const HelpPicturesLayout& at = kHelpPictures;
  Shape(world, "Plane", pic, at.coloursPlane, kRed, "Play");
  Shape(world, "SameColour", pic, at.sameColour, kRed, {}, 36);
  Shape(world, "Breaks", pic, at.breaks, kWhite, "Check");
  Shape(world, "OtherColour", pic, at.otherColour, kBlue, {}, 36);
  Shape(world, "Crashes", pic, at.crashes, kWhite, "Close");
}

void PowerUpsPicture(World& world, GameObject& pic) {
  struct Item {
    const char* name;
    const char* sprite;
    Color color;
    const char* word;
  };
  const std::array<Item, 4> items = {{{"Crystals", "Crystal", kCrystalTint, "Crystals"},
                                      {"Boost", "Ring", kOrange, "Boost"},
                                      {"Shield", "Circle", WithAlpha(kBlue, 0.6f),
                                       "Shield"},
                                      {"Lightning", "Star", kYellow, "Lightning"}}};
  for (size_t i = 0; i < items.size(); ++i) {
    Shape(world, items[i].name, pic, kHelpPictures.PowerUpIcon(i), items[i].color,
          items[i].sprite);
    MakeLabel(world, std::string(items[i].name) + "Text", pic, items[i].word,
              kHelpPictures.PowerUpWord(i), {.fontSize = 50, .color = kInk});
  }
}

void ShopPicture(World& world, GameObject& pic) {
  const HelpPicturesLayout& at = kHelpPictures;
  Shape(world, "Shop", pic, at.shop, kInk, "Shop");
  Shape(world, "Price", pic, at.price, kCrystalTint, "Crystal");
  MakeLabel(world, "PriceText", pic, "250", at.priceText, {.fontSize = 64, .color = kInk});
  const std::array<Color, 4> swatches = {kRed, kYellow, kGreen, kBlue};
  for (size_t i = 0; i < swatches.size(); ++i)
    Shape(world, ("Swatch" + std::to_string(i)).c_str(), pic, at.Swatch(i), swatches[i], "Circle");
  // A sky to buy: a dusk swatch with its sun.
  Shape(world, "Sky", pic, at.sky, Color(1.0f, 0.62f, 0.45f, 1), {}, 20);
  Shape(world, "SkySun", pic, at.skySun, kYellow, "Circle");
}

// One page as data: two texts and the function that draws its picture into the box BuildHelp hands
// it.
struct HelpPage {
  const char* title;
  const char* words;
  void (*picture)(World&, GameObject&);
};
// The size comes from HelpMenu, so the table and the component agree on the page count. Too many
// entries do not compile, but too few do: the rest would hold null texts and a null picture
// function, which BuildHelp calls without a check. Change kPages and this table together.
constexpr std::array<HelpPage, HelpMenu::kPages> kHelpPages = {{
    {"How to fly",
     "Hold anywhere to climb, let go to sink. The plane circles the tower on its own.",
     FlyPicture},
    {"Colours",
     "Fly into obstacles of your own colour to break them and score. Any other colour ends "
     "the run.",
     ColoursPicture},
    {"Power-ups",
     "Crystals pay for the shop. Boost gates and lightning smash every colour, a shield takes "
     "the knocks, a magnet pulls crystals in.",
     PowerUpsPicture},
    {"The shop", "Spend your crystals on new planes, colours, textures and skies.", ShopPicture},
}};

// Returns the help's close control.
engine::Button& BuildHelp(World& world, GameObject& canvas, GameObject& menu) {
  Overlay o = MakeOverlay(world, "HelpPanel", canvas, kHelp.card);
  GameObject& card = *o.card;
  auto& help = world.CreateObject("HelpMenu").AddComponent<HelpMenu>();

  for (size_t i = 0; i < kHelpPages.size(); ++i) {
    GameObject& page = MakePanel(world, "HelpImage" + std::to_string(i), card);
    MakeLabel(world, "HelpTitle" + std::to_string(i), page, kHelpPages[i].title,
              kHelp.title, {.fontSize = 84, .color = kInk});
    engine::Image& pic = MakeImage(world, "HelpPicture" + std::to_string(i), page,
                                   kHelp.picture, kPictureSky);
    pic.cornerRadius = 40;
    pic.raycastTarget = false;
    kHelpPages[i].picture(world, pic.Object());
    MakeLabel(world, "HelpText" + std::to_string(i), page, kHelpPages[i].words,
              kHelp.text, {.fontSize = 54, .color = kInk});
    MakeLabel(world, "HelpPageNumber" + std::to_string(i), page,
              std::to_string(i + 1) + " / " + std::to_string(kHelpPages.size()),
              kHelp.pageNumber,
              {.fontSize = 50, .color = WithAlpha(kInk, 0.6f)});
    page.SetActive(i == 0);
    help.HelpImages.push_back(&page);
  }

  const Color arrowBack(0.86f, 0.9f, 1.0f, 1);
  help.PreviousButton = &MakeRoundButton(world, "PreviousButton", card,
                                     kHelp.previous, "Back", {}, arrowBack);
  help.NextButton = &MakeRoundButton(world, "NextButton", card, kHelp.next, "Play", {},
                                 arrowBack);
  help.PreviousButton->interactable = false;
  engine::Button& close =
      MakeRoundButton(world, "CloseButton", card, kHelp.close, "Close", {}, arrowBack);

  HelpMenu* h = &help;
  GameObject* panel = o.panel;
  help.NextButton->onClick.push_back([h] { h->Next(); });
  help.PreviousButton->onClick.push_back([h] { h->Previous(); });
  close.onClick.push_back([h, panel] {
    h->Close();
    panel->SetActive(false);
  });
  MakeRoundButton(world, "HelpButton", menu, kCornerButtons.help, {}, "?")
      .onClick.push_back([panel] { panel->SetActive(true); });
  return close;
}

// Returns the credits' close control.
engine::Button& BuildCredits(World& world, const Config& config, GameObject& canvas,
                             GameObject& menu) {
  LinksConfig links;
  std::string error;
  if (!ReadLinksConfig(config.raw, links, error))
    engine::Log::Error(error + "; the credits' links open nothing");

  auto& music = world.CreateObject("MusicLinks").AddComponent<MusicLinks>();
  music.ComposerAddress = links.composer;
  music.LibraryAddress = links.library;
  auto& privacy = world.CreateObject("PrivacyPolicy").AddComponent<PrivacyPolicy>();
  privacy.Address = links.privacyPolicy;

  Overlay o = MakeOverlay(world, "CreditsPanel", canvas, kCredits.card);
  GameObject& card = *o.card;
  MakeLabel(world, "CreditsTitle", card, "Credits", kCredits.title,
            {.fontSize = 84, .color = kInk});
  MakeLabel(world, "MusicText", card, "Music and sounds", kCredits.music,
            {.fontSize = 58, .color = WithAlpha(kInk, 0.7f)});
  // The game makes its own music: there is no one else to credit for it. The
  // libraries it is built with are credited, with their licences, on the page.
  MakeLabel(world, "MusicCreditText", card,
            "Made by Skyfold itself: every tune and sound is played from the game's own code.",
            kCredits.musicCredit, {.fontSize = 48, .color = kInk});
  MusicLinks* m = &music;
  PrivacyPolicy* p = &privacy;
  PillButton(world, "LicencesButton", card, kCredits.licences, "Licences")
      .onClick.push_back([m] { m->LibraryLink(); });
  PillButton(world, "PrivacyButton", card, kCredits.privacy, "Privacy policy")
      .onClick.push_back([p] { p->PrivacyPolicyLink(); });

  GameObject* panel = o.panel;
  engine::Button& close = MakeRoundButton(world, "CreditsCloseButton", card, kCredits.close,
                                          "Close", {}, Color(0.86f, 0.9f, 1.0f, 1));
  close.onClick.push_back([panel] { panel->SetActive(false); });
  MakeRoundButton(world, "CreditsButton", menu, kCornerButtons.credits, {}, "i")
      .onClick.push_back([panel] { panel->SetActive(true); });
  return close;
}

}  // namespace

UINavigation* BuildMenusScene(World& world, const Config& config, SceneRefs& refs) {
  world.CreateObject("VSync").AddComponent<VSync>();
  if (!refs.canvas || !refs.menuPanel || !refs.gamePanel) {
    engine::Log::Error("the menus need the canvas, the menu panel and the game panel");
    return nullptr;
  }
  GameObject& canvas = refs.canvas->Object();
  GameObject& menu = *refs.menuPanel;
  // The in-run interface; when it is renamed, this is the one line to change.
  GameObject& inGame = *refs.gamePanel;

  // ---- pause ----
  auto& pause = world.CreateObject("PauseScript").AddComponent<PauseScript>();
  if (AudioManager* am = world.FindComponent<AudioManager>()) pause.SFXSource = am->SFXSource;
  // Both planes' magnet hums loop: a pause must hold them, or they play over "Paused".
  if (auto* pm = refs.player ? refs.player->GetComponent<PlaneMovement>() : nullptr)
    pause.MagnetSource = pm->MagnetSource;
  if (auto* wm = refs.wright ? refs.wright->GetComponent<WrightMovement>() : nullptr)
    pause.WrightMagnetSource = wm->MagnetSource;
  pause.GameCanvas = &canvas;
  pause.InGameCanvas = &inGame;

  engine::Button& pauseButton =
      MakeRoundButton(world, "PauseButton", inGame, kCornerButtons.pause, "Pause", {});
  const PauseLayout& at = kPause;
  Overlay pauseOverlay = MakeOverlay(world, "PausePanel", canvas, at.card);
  GameObject& pausePanel = *pauseOverlay.panel;
  GameObject& pauseCard = *pauseOverlay.card;
  MakeCardTitle(world, "PausedText", pauseCard, "Paused", at.title);
  engine::Button& resume = MakeRoundButton(world, "ResumeButton", pauseCard, at.resume, "Play", {},
                                           kCardPill.normal);
  engine::Button& home =
      MakeIconButton(world, "PauseHomeButton", pauseCard, at.home, "Home", "Home");
  home.normalColor = kCardPill.normal;
  home.pressedColor = kCardPill.pressed;
  // The menu's own switches, a second pair of buttons: one flag, one key, one
  // mixer, and the icons of both pairs kept in step by the settings' manager.
  UIManager* ui = world.FindComponent<UIManager>();
  AudioManager* audio = world.FindComponent<AudioManager>();
  if (ui) {
    const Switch sound = MakeSwitch(world, "PauseAudioButton", "PauseAudioImage", pauseCard,
                                    at.sound, &ui->Audio, ui->AudioOn, ui->AudioOff, kCardPill);
    ui->PauseAudioImage = sound.icon;
    sound.button->onClick.push_back([ui] { ui->AudioSpriteSwap(); });
    if (audio) sound.button->onClick.push_back([audio] { audio->AudioToggle(); });
    const Switch vibration =
        MakeSwitch(world, "PauseVibrationButton", "PauseVibrationImage", pauseCard, at.vibration,
                   &ui->Vibrations, ui->VibrationOn, ui->VibrationOff, kCardPill);
    ui->PauseVibrationImage = vibration.icon;
    vibration.button->onClick.push_back([ui] { ui->VibrationToggler(); });
  }

  pause.PausePanel = &pausePanel;
  pause.ResumeButton = &resume.Object();
  pause.PauseButton = &pauseButton.Object();
  PauseScript* ps = &pause;
  GameObject* pauseObject = &pauseButton.Object();
  GameObject* resumeObject = &resume.Object();
  GameObject* panelObject = &pausePanel;
  pauseButton.onClick.push_back([ps, pauseObject, resumeObject, panelObject] {
    ps->Pause();
    pauseObject->SetActive(false);
    panelObject->SetActive(true);
    resumeObject->SetActive(true);
  });
  auto unpause = [ps, pauseObject, resumeObject, panelObject] {
    ps->Resume();
    pauseObject->SetActive(true);
    resumeObject->SetActive(false);
    panelObject->SetActive(false);
  };
  resume.onClick.push_back(unpause);
  // Home leaves the run as the game-over card's Home does; the run flow's
  // return sets the time scale back to 1 itself, the effect sources are let go here.
  home.onClick.push_back(unpause);
  if (refs.goHome) home.onClick.push_back(refs.goHome);

  engine::Button& helpClose = BuildHelp(world, canvas, menu);
  engine::Button& creditsClose = BuildCredits(world, config, canvas, menu);

  // ---- quit: last of the overlays, so the back key's question covers the others ----
  Overlay quit = MakeOverlay(world, "QuitPanel", canvas, kQuit.card);
  MakeLabel(world, "QuitText", *quit.card, "Quit Skyfold?", kQuit.text,
            {.fontSize = 84, .color = kInk});
  // One back key for the menu, the shop and the run: UINavigation. MenuExit,
  // the menu-and-run subset, stays in the scene for the console but is off,
  // since both would answer the same press.
  auto& exit = world.CreateObject("MenuExit").AddComponent<MenuExit>();
  exit.QuitPanel = quit.panel;
  exit.MainMenuPanel = &menu;
  exit.GamePanel = &inGame;
  exit.ResumeButton = &resume.Object();
  exit.PausePanel = &pausePanel;
  exit.PauseButton = &pauseButton.Object();
  exit.Pauser = &pause;
  exit.SetEnabled(false);
  auto& nav = world.CreateObject("UINavigation").AddComponent<UINavigation>();
  nav.QuitPanel = quit.panel;
  nav.MainMenuPanel = &menu;
  nav.GamePanel = &inGame;
  nav.ResumeButton = &resume.Object();
  nav.PausePanel = &pausePanel;
  nav.PauseButton = &pauseButton.Object();
  nav.Pauser = &pause;
  // The shop hides and restores the menu's panel (the screen canvas also
  // carries the shop itself).
  nav.GameCanvas = &menu;
  nav.MCanvas = refs.canvas;
  if (refs.mainCamera) {
    nav.CameraMain = refs.mainCamera;
    nav.MainCam = &refs.mainCamera->Object();
    nav.EventCamera = refs.mainCamera;
  }
  if (GameObject* music = world.Find("MusicSource")) nav.MusicSource = music->GetComponent<engine::AudioSource>();
  // The game-services screens read the back key themselves.
  if (const PlayServices* services = world.FindComponent<PlayServices>()) {
    if (services->LeaderboardUI) nav.BackKeyScreens.push_back(&services->LeaderboardUI->Object());
    if (services->AchievementsUI) nav.BackKeyScreens.push_back(&services->AchievementsUI->Object());
  }
  // In the order they are drawn: the later covers the earlier. The rating
  // prompt comes up over the menu by itself; a back press there means "not
  // now", not the quit question.
  nav.OverlayCloseButtons = {refs.rateLater, &helpClose, &creditsClose};
  UINavigation* navigation = &nav;
  GameObject* quitPanel = quit.panel;
  PillButton(world, "YesButton", *quit.card, kQuit.yes, "Yes")
      .onClick.push_back([navigation] { navigation->Quit(); });
  PillButton(world, "NoButton", *quit.card, kQuit.no, "No")
      .onClick.push_back([quitPanel] { quitPanel->SetActive(false); });
  return navigation;
}

}  // namespace game
