#pragma once
// What the player reads at a glance during a run, all of it in screen space:
// a warning as the plane sinks towards the bottom of the view (where leaving
// it kills): a glow along the bottom edge, an arrow pointing up and a blip
// that quickens, with a short pulse as it begins (vibration::kWarningMs); the
// score popping at every point; the "+N" of each break beside the plane, on a
// plate, rising; the streak's multiplier while it climbs and its fall when it breaks; a banner
// while the fever runs. Look only: it reads the run state and the plane's
// place and changes nothing but its own objects (and the plus text's place).

#include <array>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/UI.h"

namespace engine {
class GameObject;
}

namespace game {

class GameManager;

class RunHud final : public engine::Component {
  SKY_COMPONENT(RunHud)
 public:
  // The warning, by the plane's height in the view (0 its bottom edge, 1 its
  // top): none above kWarnFrom, growing to full strength at kWarnFull.
  static constexpr float kWarnFrom = 0.24f;
  static constexpr float kWarnFull = 0.08f;
  // Seconds between blips, at the warning's start and at full strength.
  static constexpr float kBlipSlow = 0.5f;
  static constexpr float kBlipFast = 0.2f;
  static constexpr int kGlowBands = 3;
  // Each band's alpha at full strength, the lowest (widest) first.
  static constexpr std::array<float, kGlowBands> kBandAlpha = {0.28f, 0.4f, 0.62f};
  static constexpr float kArrowBob = 24;    // reference pixels up and down
  static constexpr float kArrowBobHz = 3;
  // The score grows by this share and settles, over kScorePopTime.
  static constexpr float kScorePop = 0.35f;
  static constexpr float kScorePopTime = 0.22f;
  // The plus text: beside the plane (reference pixels right and above its
  // centre), rising by kPlusRise over kPlusTime, popping as it comes.
  static constexpr float kPlusRight = 210;
  static constexpr float kPlusUp = 40;
  static constexpr float kPlusRise = 150;
  static constexpr float kPlusTime = 0.6f;
  static constexpr float kPlusPop = 0.45f;
  // The multiplier pops as it climbs; when the streak breaks the last one
  // turns red, falls and fades over kBreakTime.
  static constexpr float kBreakTime = 0.7f;
  static constexpr float kBreakFall = 90;
  // The fever's banner breathes at this rate.
  static constexpr float kFeverHz = 2.5f;

  // ---- set in the scene ----
  std::array<engine::Image*, kGlowBands> GlowBands{};  // along the bottom, lowest first
  engine::Image* WarningArrow = nullptr;
  engine::AudioSource* WarningSource = nullptr;  // in the "SFX" group
  engine::AudioClipRef WarningBlip;
  engine::Text* ScoreText = nullptr;
  engine::Image* PlusPlate = nullptr;  // the plus text's plate (the run state's PTextCanvas)
  engine::Text* PlusText = nullptr;
  engine::Image* MultiplierPlate = nullptr;
  engine::Text* MultiplierText = nullptr;  // on MultiplierPlate
  engine::Text* FeverText = nullptr;       // on a plate of its own
  GameManager* GMI = nullptr;

  // ---- state, readable from the console ----
  // Where the flying plane is on the screen, as shares of the width and the
  // height from the top left (as `rect` and screenshots measure); kept at the
  // last place while the plane is off (the wreck lies there).
  float PlaneX = 0.5f;
  float PlaneY = 0.5f;
  float Warning = 0;  // 0 none to 1 full

  void OnStart() override;
  void OnLateFrame() override;
  void Reflect(engine::Reflector& r) override;

  // The warning's strength for a plane at height h of the view (0 bottom).
  static float WarningAt(float h);
  // A pop's size factor t seconds into a pop of `length` growing by `grow`.
  static float Bump(float t, float length, float grow);

 private:
  bool TrackPlane();
  void UpdateWarning(bool flying, float dt);
  void UpdateScore(float dt);
  void UpdatePlus(float dt);
  void UpdateMultiplier(float dt);
  void UpdateFever();
  void SetGlow(float strength);

  bool seen_ = false;
  int lastScore_ = 0;
  int lastMultiplier_ = 1;
  float scoreFont_ = 0;  // the labels' own sizes, taken at the start
  float plusFont_ = 0;
  float multiplierFont_ = 0;
  engine::Vec2 plusSize_{0};
  engine::Vec2 multiplierAt_{0};
  engine::Vec2 arrowAt_{0};
  engine::Color multiplierInk_{1};
  float plateAlpha_ = 0;
  float sincePulse_ = 1e9f;
  float scoreAge_ = -1;  // negative: not popping
  float plusAge_ = -1;
  float multiplierAge_ = -1;
  float breakAge_ = -1;
  float blipIn_ = 0;
  float warnTime_ = 0;
  float feverTime_ = 0;
  char multiplierLabel_[16] = {};
};

}  // namespace game
