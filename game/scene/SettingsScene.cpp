// The settings' part of the scene: the sound desk with its sources and clips,
// the music, the sound, vibration and colour-blind switches on the menu, the
// first flight's hints, and the shared saved-state writer.

#include "game/scene/SettingsScene.h"

#include "engine/Audio.h"
#include "game/menus/AudioManager.h"
#include "game/menus/ColourAssist.h"
#include "game/menus/FirstFlightGuide.h"
#include "game/menus/UIManager.h"
#include "game/ui/UIKit.h"
#include "game/art/Sounds.h"
#include "game/shop/SaveProgress.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;

// Sprite names of the switch icons, as the renderer knows them.
constexpr const char* kAudioOnSprite = "AudioOn";
constexpr const char* kAudioOffSprite = "AudioOff";
constexpr const char* kVibrationOnSprite = "VibrationOn";
constexpr const char* kVibrationOffSprite = "VibrationOff";
// The colour-blind switches keep their icon whole in both states (a struck-out
// mark reads as "broken"); the switch's track tells on from off.
constexpr const char* kPatternsOnSprite = "Patterns";
constexpr const char* kPatternsOffSprite = "Patterns";
constexpr const char* kContrastOnSprite = "Contrast";
constexpr const char* kContrastOffSprite = "Contrast";


engine::AudioSource& MakeSource(engine::World& world, const char* name, engine::GameObject& parent,
                                const char* group) {
  auto& source = world.CreateObject(name, &parent).AddComponent<engine::AudioSource>();
  source.group = group;
  return source;
}

AudioManager& BuildAudioManager(engine::World& world) {
  engine::GameObject& o = world.CreateObject("AudioManager");
  AudioManager& am = o.AddComponent<AudioManager>();
  am.GameMix = &world.Mixer();
  am.SFXSource = &MakeSource(world, "SFXSource", o, "SFX");
  am.CrystalSource = &MakeSource(world, "CrystalSource", o, "SFX");
  am.CrystalCollection = MakeSound("Crystal");
  am.Loss = MakeSound("Loss");
  am.MagnetCollection = MakeSound("MagnetCollection");
  am.Boost = MakeSound("Boost");
  am.Shield = MakeSound("ShieldUp");
  am.MagnetDisengage = MakeSound("MagnetDisengage");
  am.ShieldDisengage = MakeSound("ShieldDisengage");
  am.LightningCollection = MakeSound("Lightning");

  // The music runs for the whole session through the music group, so the
  // master and music volumes both reach it.
  engine::AudioSource& music = MakeSource(world, "MusicSource", o, "Music");
  music.clip = MakeSound("MenuMusic");
  music.loop = true;
  music.playOnEnable = true;
  return am;
}

// Where the menu's switches sit: each one's top left corner from the menu's
// top left, in two rows under the top edge.
struct SwitchLayout {
  Vec2 audio, vibration, patterns, contrast;
  float side;
};
constexpr SwitchLayout kSwitches{.audio = Vec2(60, -60),
                                 .vibration = Vec2(240, -60),
                                 .patterns = Vec2(690, -240),
                                 .contrast = Vec2(870, -240),
                                 .side = 150};

UIRect SwitchRect(Vec2 corner) {
  return {.anchorMin = Vec2(0, 1),
          .anchorMax = Vec2(0, 1),
          .pivot = Vec2(0, 1),
          .position = corner,
          .size = Vec2(kSwitches.side)};
}

void BuildSwitches(engine::World& world, SceneRefs& refs, AudioManager& am) {
  engine::GameObject& o = world.CreateObject("UIManager");
  UIManager& ui = o.AddComponent<UIManager>();
  ui.AudioOn = kAudioOnSprite;
  ui.AudioOff = kAudioOffSprite;
  ui.VibrationOn = kVibrationOnSprite;
  ui.VibrationOff = kVibrationOffSprite;
  if (!refs.menuPanel) return;

  const Switch sound = MakeSwitch(world, "AudioButton", "AudioImage", *refs.menuPanel,
                                  SwitchRect(kSwitches.audio), &ui.Audio, ui.AudioOn, ui.AudioOff);
  ui.AudioImage = sound.icon;
  UIManager* uiPtr = &ui;
  AudioManager* amPtr = &am;
  // Icon, flag and key first, then the mixer; both start from on and so stay in step.
  sound.button->onClick.push_back([uiPtr] { uiPtr->AudioSpriteSwap(); });
  sound.button->onClick.push_back([amPtr] { amPtr->AudioToggle(); });

  const Switch vibration =
      MakeSwitch(world, "VibrationButton", "VibrationImage", *refs.menuPanel,
                 SwitchRect(kSwitches.vibration), &ui.Vibrations, ui.VibrationOn, ui.VibrationOff);
  ui.VibrationImage = vibration.icon;
  vibration.button->onClick.push_back([uiPtr] { uiPtr->VibrationToggler(); });
}

// The colour-blind switches sit under the credits and help buttons, leaving
// the space under sound and vibration to the tap-anywhere start.
void BuildColourAssist(engine::World& world, SceneRefs& refs) {
  engine::GameObject& o = world.CreateObject("ColourAssist");
  ColourAssist& assist = o.AddComponent<ColourAssist>();
  assist.PatternsOn = kPatternsOnSprite;
  assist.PatternsOff = kPatternsOffSprite;
  assist.ContrastOn = kContrastOnSprite;
  assist.ContrastOff = kContrastOffSprite;
  if (!refs.menuPanel) return;
  ColourAssist* a = &assist;
  const Switch patterns =
      MakeSwitch(world, "PatternsButton", "PatternsImage", *refs.menuPanel,
                 SwitchRect(kSwitches.patterns), &assist.Patterns, assist.PatternsOn,
                 assist.PatternsOff);
  assist.PatternsImage = patterns.icon;
  patterns.button->onClick.push_back([a] { a->PatternsToggle(); });
  const Switch contrast =
      MakeSwitch(world, "ContrastButton", "ContrastImage", *refs.menuPanel,
                 SwitchRect(kSwitches.contrast), &assist.HighContrast, assist.ContrastOn,
                 assist.ContrastOff);
  assist.ContrastImage = contrast.icon;
  contrast.button->onClick.push_back([a] { a->ContrastToggle(); });
}

// The first flight's hints: one line on the in-run panel, above the plane,
// which starts a run at the middle of the view and sinks from there unless
// held (the praise words come just below the hint). Its plate comes at the end
// of the build (BuildFeelScene), after every clickable object.
void BuildGuide(engine::World& world, SceneRefs& refs) {
  FirstFlightGuide& guide = world.CreateObject("FirstFlightGuide").AddComponent<FirstFlightGuide>();
  if (!refs.gamePanel) return;
  engine::Text& hint = MakeLabel(
      world, "GuideText", *refs.gamePanel, "",
      {.anchorMin = Vec2(0.5f, 0.7f), .anchorMax = Vec2(0.5f, 0.7f), .size = Vec2(900, 130)},
      {.fontSize = 72, .color = Color(1)});
  hint.Object().SetActive(false);
  guide.HintText = &hint;
}

}  // namespace

void BuildSettingsScene(engine::World& world, SceneRefs& refs) {
  AudioManager& am = BuildAudioManager(world);
  BuildSwitches(world, refs, am);
  BuildColourAssist(world, refs);
  BuildGuide(world, refs);
  world.CreateObject("SaveProgress").AddComponent<SaveProgress>();
}

}  // namespace game
