// The advertisements' part of the scene: the ads manager, the menu's gift
// offer and cooldown, the gift's announcement and the continue offer.

#include "game/scene/AdsScene.h"

#include "engine/Animator.h"
#include "engine/Log.h"
#include "game/config/AdsConfig.h"
#include "game/player/Orbit.h"
#include "game/ui/UIKit.h"
#include "game/services/AdsManager.h"
#include "game/services/ContinueCanvasControl.h"
#include "game/ui/SlideIn.h"
#include "game/services/RewardOfferGate.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

constexpr Color kShade = kPanelCard.shade;
constexpr Color kCard = kPanelCard.card;
constexpr Color kRing{0.98f, 0.7f, 0.1f, 1};
constexpr float kIntroLength = 0.5f;  // the ring starts draining when it ends

constexpr UIRect At(float x, float y, Vec2 size) {
  return {.anchorMin = Vec2(x, y), .anchorMax = Vec2(x, y), .size = size};
}

// The menu's gift slot: the offer's button and, in its place, the cooldown's
// caption (upper part) over the time left (lower part).
struct MenuOfferLayout {
  Vec2 size{700, 170};  // the slot's, and the button filling it
  UIRect slot = At(0.5f, 0.36f, size);
  UIRect button = At(0.5f, 0.5f, size);
  UIRect timerCaption{.anchorMin = Vec2(0, 0.55f), .anchorMax = Vec2(1, 1), .size = Vec2(0)};
  UIRect timerText{.anchorMin = Vec2(0, 0), .anchorMax = Vec2(1, 0.55f), .size = Vec2(0)};
};
constexpr MenuOfferLayout kMenuOffer{};

// The gift's card: the crystals won and the button that collects them.
struct RewardLayout {
  UIRect card = At(0.5f, 0.52f, Vec2(820, 900));
  UIRect title = At(0.5f, 0.84f, Vec2(760, 150));
  UIRect crystal = At(0.5f, 0.6f, Vec2(200, 200));
  UIRect count = At(0.5f, 0.38f, Vec2(700, 160));
  UIRect caption = At(0.5f, 0.26f, Vec2(700, 90));
  UIRect collect = At(0.5f, 0.1f, Vec2(560, 150));
};
constexpr RewardLayout kReward{};

// The continue offer's card: the draining ring (a pie with a hole) round the
// watch button, the caption and the refusal.
struct ContinueLayout {
  UIRect card = At(0.5f, 0.5f, Vec2(860, 1100));
  UIRect title = At(0.5f, 0.88f, Vec2(780, 150));
  UIRect ring = At(0.5f, 0.56f, Vec2(440, 440));
  UIRect hole = At(0.5f, 0.56f, Vec2(370, 370));
  UIRect watch = At(0.5f, 0.56f, Vec2(300, 300));
  UIRect watchIcon = At(0.5f, 0.5f, Vec2(170, 170));
  UIRect caption = At(0.5f, 0.3f, Vec2(800, 100));
  UIRect decline = At(0.5f, 0.12f, Vec2(520, 140));
};
constexpr ContinueLayout kContinue{};

// Looks at direct children only and returns the first match, or null when there is none or no
// parent.
GameObject* ChildNamed(GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  for (GameObject* c : parent->Children())
    if (c->Name() == name) return c;
  return nullptr;
}

// The free-crystals offer and, in its place while the cooldown runs, the time left.
void BuildMenuOffer(engine::World& world, GameObject& menu, AdsManager& am, AdsScene& out) {
  GameObject& slot = world.CreateObject("RewardSlot", &menu);
  auto& slotRect = slot.AddComponent<engine::Image>();
  Place(slotRect, kMenuOffer.slot);
  slotRect.color = Color(0);
  slotRect.raycastTarget = false;

  GameObject& offer = MakePanel(world, "RewardOffer", slot);
  engine::Button& button = MakeIconButton(world, "RewardedAdButton", offer, kMenuOffer.button,
                                          "Video", "Free crystals");
  button.Object().SetActive(false);
  AdsManager* amPtr = &am;
  GameObject* buttonObject = &button.Object();
  // The advertisement is spent once shown; the button returns with the next one.
  button.onClick.push_back([amPtr, buttonObject] {
    const bool shown = amPtr->RewardedAdLoaded();
    amPtr->ShowRewardedAd();
    if (shown) buttonObject->SetActive(false);
  });

  GameObject& timer = MakePanel(world, "TimerObject", slot);
  MakeLabel(world, "TimerCaption", timer, "Next gift in", kMenuOffer.timerCaption,
            {.fontSize = 56, .color = kInk});
  engine::Text& time = MakeLabel(world, "TimerText", timer, "05:00", kMenuOffer.timerText,
                                 {.fontSize = 84, .color = kInk});
  timer.SetActive(false);

  auto& gate = slot.AddComponent<RewardOfferGate>();
  gate.Offer = &offer;
  gate.TimerObject = &timer;

  am.RewardedAdButton = &button.Object();
  am.TimerObject = &timer;
  am.Timer = &time;
  out.rewardedAdButton = &button.Object();
  out.timerObject = &timer;
}

void BuildRewardPanel(engine::World& world, GameObject& canvas, GameObject& menu, AdsManager& am,
                      AdsScene& out) {
  GameObject& panel = MakePanel(world, "RewardPanel", canvas);
  // The shade takes the taps meant for the menu underneath.
  MakeImage(world, "RewardShade", panel, Stretch(), kShade);
  engine::Image& card = MakeCard(world, "RewardCard", panel, kReward.card);
  GameObject& c = card.Object();
  MakeCardTitle(world, "RewardTitle", c, "Lucky you!", kReward.title);
  engine::Image& crystal =
      MakeImage(world, "RewardCrystalImage", c, kReward.crystal, kCrystalTint);
  crystal.sprite = "Crystal";
  engine::Text& count =
      MakeLabel(world, "RewardCrystalsText", c, "0", kReward.count,
                {.fontSize = 140, .color = kInk});
  MakeLabel(world, "RewardCaption", c, "crystals", kReward.caption,
            {.fontSize = 60, .color = kInk});
  engine::Button& collect =
      MakeIconButton(world, "CollectButton", c, kReward.collect, "Check", "Collect");
  collect.normalColor = kRing;
  GameObject* panelObject = &panel;
  GameObject* menuObject = &menu;
  collect.onClick.push_back([panelObject, menuObject] {
    panelObject->SetActive(false);
    menuObject->SetActive(true);
  });
  panel.SetActive(false);

  am.MainMenuPanel = &menu;
  am.RewardPanel = &panel;
  am.RCT = &count;
  out.rewardPanel = &panel;
}

void BuildContinueCanvas(engine::World& world, GameObject& canvas, SceneRefs& refs, AdsManager& am,
                         AdsScene& out) {
  // The offer a death shows: the hits' builder made it empty, where it ran.
  GameObject& panel =
      refs.continueCanvas ? *refs.continueCanvas : MakePanel(world, "ContinueCanvas", canvas);
  engine::Image& shade = MakeImage(world, "ContinueShade", panel, Stretch(), kShade);
  engine::Image& about = MakeCard(world, "AboutImage", panel, kContinue.card);
  GameObject& a = about.Object();
  MakeCardTitle(world, "ContinueTitle", a, "Continue?", kContinue.title);

  // The ring is a pie drawn round, with a hole punched in it by a disc.
  engine::Image& ring = MakeImage(world, "TimerRing", a, kContinue.ring, kRing);
  ring.cornerRadius = 220;
  ring.fill = engine::Image::Fill::Radial360;
  ring.raycastTarget = false;
  engine::Image& hole = MakeImage(world, "TimerHole", a, kContinue.hole, kCard);
  hole.cornerRadius = 185;
  hole.raycastTarget = false;

  engine::Button& watch =
      MakeIconButton(world, "ContinueButton", a, kContinue.watch, nullptr, "");
  watch.normalColor = Color(0.3f, 0.75f, 1, 1);
  MakeIcon(world, "ContinueIcon", watch.Object(), kContinue.watchIcon, "Video", Color(1));
  MakeLabel(world, "ContinueCaption", a, "Watch a video to fly on", kContinue.caption,
            {.fontSize = 56, .color = kInk});
  engine::Button& decline =
      MakeIconButton(world, "NoThanksButton", a, kContinue.decline, nullptr, "No thanks");
  decline.normalColor = kCardPill.normal;

  auto& intro = a.AddComponent<engine::Animator>();
  engine::AnimState& s = intro.AddState(ContinueCanvasControl::kIntroState, kIntroLength);
  s.tracks.push_back({.kind = engine::AnimTrack::Kind::Scale,
                      .keys = {{0, Vec4(0.6f, 0.6f, 1, 0)},
                               {0.35f, Vec4(1.05f, 1.05f, 1, 0)},
                               {kIntroLength, Vec4(1, 1, 1, 0)}}});
  s.tracks.push_back(
      {.kind = engine::AnimTrack::Kind::Alpha, .keys = {{0, Vec4(0)}, {0.2f, Vec4(1)}}});

  // The card comes up over the intro, the wreck in view until it does; the
  // ring still starts at the intro's end.
  auto& slide = panel.AddComponent<SlideIn>();
  slide.Card = &about;
  slide.Shade = &shade;
  slide.Length = kIntroLength;

  auto& control = panel.AddComponent<ContinueCanvasControl>();
  control.AboutImageAnimator = &intro;
  control.Timer = &ring;
  control.ContinueCanvas = &panel;
  control.GameCanvas = refs.gameCanvas;
  control.GameOverPanel = refs.gameOverPanel ? refs.gameOverPanel : ChildNamed(&canvas, "GameOverPanel");
  ContinueCanvasControl* c = &control;
  s.events.push_back({kIntroLength, [c] { c->BeginTimer(); }});

  AdsManager* amPtr = &am;
  GameObject* offerButton = am.RewardedAdButton;
  watch.onClick.push_back([amPtr, offerButton] {
    const bool shown = amPtr->RewardedAdLoaded();
    amPtr->ShowContinueAd();
    // The menu's offer shared that advertisement; it comes back with the next.
    if (shown && offerButton) offerButton->SetActive(false);
  });
  decline.onClick.push_back([c] { c->NoThanks(); });
  panel.SetActive(false);

  am.ContinueCanvas = &panel;
  am.GameOverPanel = control.GameOverPanel;
  am.InGameCanvas = refs.inGameCanvas ? refs.inGameCanvas : refs.gamePanel;
  out.continueCanvas = &panel;
  out.continueControl = &control;
}

}  // namespace

AdsScene BuildAdsScene(engine::World& world, const Config& config, SceneRefs& refs) {
  AdsScene out;
  AdsConfig ads;
  std::string error;
  // A failed read is only logged: the manager and the interface are still built, so the buttons
  // and panels exist either way.
  if (!ReadAdsConfig(config.raw, ads, error))
    engine::Log::Error(error + "; advertisements will not load");

  GameObject& o = world.CreateObject("AdsManager");
  AdsManager& am = o.AddComponent<AdsManager>();
  am.InterstitialAdUnitId = ads.interstitialAdUnitId;
  am.RewardedAdUnitId = ads.rewardedAdUnitId;
  // Looked up once, so an orbit created after this builder would not be picked up.
  am.OI = world.FindComponent<Orbit>();
  out.adsManager = &am;
  // Without a canvas or a menu only the manager exists, and every other pointer in the result
  // stays null, so callers must check them.
  if (!refs.canvas || !refs.menuPanel) return out;
  GameObject& canvas = refs.canvas->Object();
  // The menu offer comes first because the continue canvas takes its button from the manager.
  BuildMenuOffer(world, *refs.menuPanel, am, out);
  BuildRewardPanel(world, canvas, *refs.menuPanel, am, out);
  BuildContinueCanvas(world, canvas, refs, am, out);
  return out;
}

}  // namespace game
