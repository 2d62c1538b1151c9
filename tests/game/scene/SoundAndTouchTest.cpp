// The sounds and pulses that answer the player, on the whole scene: a click
// for every button, a chime and a pulse for each kind of purchase, the run's
// own music from the start of a run to the way home, the game-over sting, and
// the pulses of pick-ups, boosts and stage-ups. The mixer and the switches
// silence them: with the sound switch off every one of them plays at no gain,
// with the vibration switch off no pulse comes at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/RecordingDevices.h"
#include "game/services/LocalAdNetwork.h"
#include "support/FullScene.h"
#include "support/TestDoubles.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/UI.h"
#include "game/core/Seams.h"
#include "game/core/GameManager.h"
#include "game/feel/RunHud.h"
#include "game/hits/CrystalCollection.h"
#include "game/hits/MagnetCollection.h"
#include "game/menus/RunMusic.h"
#include "game/menus/Vibration.h"
#include "game/scene/Scene.h"
#include "game/shop/MarketPlaceUI.h"
#include "game/shop/SkyboxChanger.h"
#include "game/tower/StageProgression.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

using Play = std::pair<std::string, std::string>;  // source, clip

class SoundAndTouchTest : public FullSceneTest {
 protected:
  // No advertisement ever fills: every death brings the game-over panel.
  SoundAndTouchTest() : FullSceneTest({.loadDelay = 1, .fill = 0}) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BuildWorld(11));
    audio.Take();
  }
  static std::vector<Play> Plays(const std::vector<engine::RecordingAudioDevice::Entry>& entries) {
    std::vector<Play> out;
    for (const auto& e : entries) out.emplace_back(e.source, e.clip);
    return out;
  }
  static bool Has(const std::vector<Play>& plays, const Play& p) {
    return std::find(plays.begin(), plays.end(), p) != plays.end();
  }
  // The first component of its class, live or not (the shop is hidden, the
  // pools' pick-ups wait switched off).
  template <class T>
  T* Any() {
    for (const auto& o : world.Objects())
      if (auto* c = o->GetComponent<T>()) return c;
    ADD_FAILURE() << "no " << T::StaticClassName();
    return nullptr;
  }
  MarketPlaceUI& Shop() { return *Any<MarketPlaceUI>(); }

  // The scripted play-through: a button, the four purchases, a run with a
  // crystal, a magnet, a fever and a stage-up, its death, a retry, a second
  // death and the way home. Returns everything played, in order.
  std::vector<engine::RecordingAudioDevice::Entry> PlayThrough() {
    std::vector<engine::RecordingAudioDevice::Entry> all;
    auto take = [&] {
      for (auto& e : audio.Take()) all.push_back(std::move(e));
    };
    gm->TotalCrystalsCollected = 100000;
    MarketPlaceUI& shop = Shop();
    shop.GetPlaneMaterial(0);
    shop.ChangePlaneColor(3);
    shop.CheckColorAvailability();
    shop.CheckFundsC(10);
    shop.BuyColor();
    shop.ChangePlaneTexture(1);
    shop.CheckTextureAvailability();
    shop.CheckFundsT(10);
    shop.BuyTexture();
    shop.PlaneNumber = 2;
    shop.Price = 10;
    shop.BuyPlane();
    shop.GetPlaneMaterial(0);
    shop.PlaneNumber = 0;
    if (auto* sky = Any<SkyboxChanger>()) {
      sky->ChangeSkybox(1);
      sky->CheckSkyboxPrice(10);
      sky->Buy();
    }
    Tick();
    take();

    Tap("PlayButton");
    Tick(5);
    if (auto* crystal = Any<CrystalCollection>()) crystal->Disable();
    if (auto* magnet = Any<MagnetCollection>()) magnet->Disable();
    if (Seams::paperFever) Seams::paperFever();
    if (auto* stages = Any<StageProgression>()) {
      stages->StageSlider->SetValue(stages->StageSlider->maxValue);
      stages->StageProgress();
    }
    Tick();
    take();
    // No input: the plane sinks out of the view and the game-over panel comes.
    Seconds(12);
    take();
    Tap("RetryButton");
    Tick(2);
    take();
    Seconds(12);
    Tap("HomeButton");
    Seconds(1.5f);
    take();
    return all;
  }
};

TEST_F(SoundAndTouchTest, APlayThroughClicksChimesStingsAndBuzzes) {
  const auto entries = PlayThrough();
  const std::vector<Play> plays = Plays(entries);
  const Play click{"UISource", "Click"}, chime{"UISource", "Purchase"},
      sting{"GameOverSting", "GameOver"}, runMusic{"MusicSource", "GameMusic"},
      menuMusic{"MusicSource", "MenuMusic"};
  EXPECT_EQ(std::count(plays.begin(), plays.end(), chime), 4) << "one chime per kind of purchase";
  EXPECT_EQ(std::count(plays.begin(), plays.end(), click), 3) << "Play, Retry, Home";
  EXPECT_EQ(std::count(plays.begin(), plays.end(), sting), 2) << "one sting per game over";
  EXPECT_EQ(std::count(plays.begin(), plays.end(), runMusic), 2) << "at the start and the retry";
  // The run's music comes after the tap that starts it, the menu's back after
  // the last sting, on the way home.
  const auto firstRun = std::find(plays.begin(), plays.end(), runMusic);
  ASSERT_NE(firstRun, plays.end());
  EXPECT_TRUE(std::find(plays.begin(), firstRun, click) != firstRun);
  const auto lastSting = std::find(plays.rbegin(), plays.rend(), sting);
  EXPECT_TRUE(std::find(plays.rbegin(), lastSting, menuMusic) != lastSting)
      << "the menu's music is back after the way home";
  for (const auto& e : entries) EXPECT_GT(e.gain, 0) << e.source << " " << e.clip;

  using namespace vibration;
  const std::vector<int>& p = haptics.pulses;
  EXPECT_EQ(std::count(p.begin(), p.end(), kPurchaseMs), 4);
  // The run may fly through crystals of its own besides the one handed over.
  for (int ms : {kCrystalMs, kPowerUpMs, kBoostMs, kStageUpMs})
    EXPECT_GE(std::count(p.begin(), p.end(), ms), 1) << ms << " ms";
  // Every kind has a length of its own, and none is a break's or a death's.
  const std::vector<int> kinds{5,        kCrystalMs, kWarningMs, kPowerUpMs, kPurchaseMs,
                               kBoostMs, kStageUpMs, 50};
  for (size_t i = 1; i < kinds.size(); ++i) EXPECT_LT(kinds[i - 1], kinds[i]);
}

TEST_F(SoundAndTouchTest, TheSoundSwitchSilencesEveryNewSound) {
  Tap("AudioButton");
  ASSERT_FALSE(gm->AudioStatus);
  audio.Take();
  const auto entries = PlayThrough();
  const std::vector<Play> plays = Plays(entries);
  ASSERT_TRUE(Has(plays, Play{"UISource", "Click"}));
  ASSERT_TRUE(Has(plays, Play{"UISource", "Purchase"}));
  ASSERT_TRUE(Has(plays, Play{"GameOverSting", "GameOver"}));
  ASSERT_TRUE(Has(plays, Play{"MusicSource", "GameMusic"}));
  for (const auto& e : entries) EXPECT_EQ(e.gain, 0) << e.source << " " << e.clip;
}

TEST_F(SoundAndTouchTest, TheSoundSwitchsOwnClickIsHeardOnlyWhenItTurnsTheSoundOn) {
  Tap("AudioButton");  // off
  Tap("AudioButton");  // on again
  const auto entries = audio.Take();
  std::vector<float> clicks;
  for (const auto& e : entries)
    if (e.clip == "Click") clicks.push_back(e.gain);
  EXPECT_EQ(clicks, (std::vector<float>{0, 1}));
}

TEST_F(SoundAndTouchTest, TheVibrationSwitchSilencesEveryPulse) {
  Tap("VibrationButton");
  ASSERT_FALSE(gm->Vibrate);
  haptics.pulses.clear();
  PlayThrough();
  EXPECT_TRUE(haptics.pulses.empty()) << haptics.pulses.size() << " pulses";
}

TEST_F(SoundAndTouchTest, TheMenusDemoFlightNeitherBuzzesNorChangesTheMusic) {
  ASSERT_TRUE(gm->Demo);
  if (auto* crystal = Any<CrystalCollection>()) crystal->Disable();
  Seconds(3);
  EXPECT_TRUE(haptics.pulses.empty());
  auto* music = world.FindComponent<RunMusic>();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->Wanted(), RunMusic::Tune::Menu);
  EXPECT_FALSE(Has(Plays(audio.Take()), Play{"MusicSource", "GameMusic"}));
}

TEST_F(SoundAndTouchTest, AButtonThatIsNotInteractableMakesNoClick) {
  engine::GameObject* play = world.Find("PlayButton");
  ASSERT_NE(play, nullptr);
  auto* button = play->GetComponent<engine::Button>();
  button->interactable = false;
  button->Click();
  Tick();
  EXPECT_FALSE(Has(Plays(audio.Take()), Play{"UISource", "Click"}));
}


// A run left to itself: the plane sinks out of the bottom of the view and
// dies. What it heard and felt on the way, and when.
struct Fall {
  float warnedAt = -1;  // seconds into the run the warning began
  float diedAt = -1;
  std::vector<float> blipGains;      // of every blip before the death
  int blipsInFirstHalfSecond = 0;    // while the plane was at its usual height
  std::vector<int> pulses;           // before the death
};

class BottomWarningTest : public SoundAndTouchTest {
 protected:
  Fall FallOut() {
    Fall f;
    Tap("PlayButton");
    audio.Take();
    haptics.pulses.clear();
    auto* hud = world.FindComponent<RunHud>();
    if (!hud) {
      ADD_FAILURE() << "no RunHud";
      return f;
    }
    for (int i = 1; i <= 600 && !gm->Dead; ++i) {
      Tick();
      const float t = float(i) * kFrame;
      if (f.warnedAt < 0 && hud->Warning > 0) f.warnedAt = t;
      for (const auto& e : audio.Take()) {
        if (e.clip != "BottomWarning") continue;
        f.blipGains.push_back(e.gain);
        if (t <= 0.5f) ++f.blipsInFirstHalfSecond;
      }
      if (gm->Dead) f.diedAt = t;
    }
    f.pulses = haptics.pulses;
    return f;
  }
};

TEST_F(BottomWarningTest, TheFallIsWarnedOfWithGlowBlipsAndAPulseWellBeforeItKills) {
  const Fall f = FallOut();
  ASSERT_GT(f.diedAt, 0) << "the plane never left the view";
  ASSERT_GT(f.warnedAt, 0) << "no warning before the death";
  EXPECT_GE(f.diedAt - f.warnedAt, 0.75f) << "warned at " << f.warnedAt << " s, died at " << f.diedAt;
  EXPECT_EQ(f.blipsInFirstHalfSecond, 0) << "a plane at its usual height is not warned";
  EXPECT_GE(f.blipGains.size(), 3u) << "the blips repeat while the plane sinks";
  for (float g : f.blipGains) EXPECT_GT(g, 0);
  EXPECT_EQ(std::count(f.pulses.begin(), f.pulses.end(), vibration::kWarningMs), 1);
  EXPECT_EQ(world.Find("WarningSource")->GetComponent<engine::AudioSource>()->group, "SFX");
}

TEST_F(BottomWarningTest, TheWarningsGlowAndArrowShowOnlyNearTheBottom) {
  Tap("PlayButton");
  auto* hud = world.FindComponent<RunHud>();
  ASSERT_NE(hud, nullptr);
  Tick(6);
  EXPECT_EQ(hud->Warning, 0);
  EXPECT_FALSE(world.Find("WarningArrow")) << "shown at the usual height";
  EXPECT_FALSE(world.Find("WarningGlow2"));
  while (hud->Warning < 0.5f && !gm->Dead) Tick();
  ASSERT_FALSE(gm->Dead);
  EXPECT_TRUE(world.Find("WarningArrow"));
  EXPECT_TRUE(world.Find("WarningGlow0"));
  EXPECT_TRUE(world.Find("WarningGlow2"));
}

struct SwitchCase {
  const char* button;  // pressed in the menu first
  bool heard;          // the blips play at a gain above 0
  bool felt;           // the warning's pulse comes
};

class BottomWarningSwitchTest : public BottomWarningTest,
                                public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(BottomWarningSwitchTest, EachSwitchSilencesItsOwnPartOfTheWarning) {
  const SwitchCase& c = GetParam();
  Tap(c.button);
  const Fall f = FallOut();
  ASSERT_FALSE(f.blipGains.empty()) << "the blips still play, at the mixer's gain";
  for (float g : f.blipGains) EXPECT_EQ(g > 0, c.heard) << g;
  EXPECT_EQ(std::count(f.pulses.begin(), f.pulses.end(), vibration::kWarningMs), c.felt ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, BottomWarningSwitchTest,
                         ::testing::Values(SwitchCase{"AudioButton", false, true},
                                           SwitchCase{"VibrationButton", true, false}),
                         [](const auto& info) { return std::string(info.param.button); });
}  // namespace
}  // namespace game
