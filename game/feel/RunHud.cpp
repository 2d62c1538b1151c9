/*
 * Drives the in-run display from the run state and the plane's projected place on the screen.
 * OnStart records each label's resting size, place and colour, and the later animations work from
 * those records, so repeated pops never add up. Each late frame projects the plane first, since
 * the warning and the plus text need its place, then runs the updates, and only at the end saves
 * the score and multiplier that the next frame compares against. A negative age means that
 * animation is idle.
 */
#include "game/feel/RunHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/CameraView.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/menus/Vibration.h"
#include "game/player/PlaneMovement.h"
#include "game/player/WrightMovement.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;

// Touches the object only when its own active flag differs, so callers can ask every frame without
// switching it again.
void SetShown(engine::Component* c, bool shown) {
  if (c && c->Object().ActiveSelf() != shown) c->Object().SetActive(shown);
}

// The plane that flies now, if any: the second plane when it is the one in use.
const engine::GameObject* FlyingPlane() {
  if (WrightMovement* w = WrightMovement::instance; w && w->Object().IsLive()) return &w->Object();
  if (PlaneMovement* p = PlaneMovement::instance; p && p->Object().IsLive()) return &p->Object();
  return nullptr;
}

}  // namespace

// Linear between the two heights: h = 0.16 gives (0.24 - 0.16) / 0.16 = 0.5, and anything at or
// under 0.08 gives 1.
float RunHud::WarningAt(float h) {
  if (!(h < kWarnFrom)) return 0;  // also a NaN height: no warning
  return std::clamp((kWarnFrom - h) / (kWarnFrom - kWarnFull), 0.0f, 1.0f);
}

// Half a sine wave: 1 at both ends and 1 + grow at the middle. From t = length on it is exactly 1,
// so the last update of a pop puts the label back to its own size before the age goes idle.
float RunHud::Bump(float t, float length, float grow) {
  if (t < 0 || t >= length) return 1;
  return 1 + grow * std::sin(kPi * t / length);
}

void RunHud::OnStart() {
  if (!GMI) GMI = GameManager::ManagerInstance;
  if (ScoreText) scoreFont_ = ScoreText->fontSize;
  if (PlusText) plusFont_ = PlusText->fontSize;
  if (PlusPlate) plusSize_ = PlusPlate->sizeDelta;
  if (MultiplierText) {
    multiplierFont_ = MultiplierText->fontSize;
    multiplierInk_ = MultiplierText->color;
    // Room for any multiplier now, so a new one never allocates.
    MultiplierText->SetText("x0000000000");
    MultiplierText->SetText("");
  }
  if (MultiplierPlate) {
    multiplierAt_ = MultiplierPlate->anchoredPosition;
    plateAlpha_ = MultiplierPlate->color.w;
  }
  if (WarningArrow) arrowAt_ = WarningArrow->anchoredPosition;
  SetGlow(0);
  SetShown(MultiplierPlate, false);
  if (FeverText) FeverText->Object().Parent()->SetActive(false);
}

bool RunHud::TrackPlane() {
  const engine::GameObject* plane = FlyingPlane();
  const engine::Camera* camera = GetWorld().mainCamera;
  if (!plane || !camera) return false;
  const engine::Vec4 clip =
      engine::ViewProjection(*camera, camera->aspect) * engine::Vec4(plane->Position(), 1);
  // Failing here leaves PlaneX and PlaneY untouched. The division below needs a positive w.
  if (!(clip.w > 1e-6f)) return false;  // behind the camera: no place on the screen
  // Clip space runs from -1 to 1 with y upwards, while these shares run from 0 to 1 with y
  // downwards: a y of -0.68 gives PlaneY = 0.84, which is a height of 0.16 in the view.
  PlaneX = (clip.x / clip.w + 1) * 0.5f;
  PlaneY = 1 - (clip.y / clip.w + 1) * 0.5f;
  return true;
}

void RunHud::OnLateFrame() {
  if (!GMI) GMI = GameManager::ManagerInstance;
  if (!GMI) return;
  const float dt = GetWorld().time.deltaTime;
  const bool placed = TrackPlane();
  const GameManager& gm = *GMI;
  const bool flying = placed && gm.StartGame && !gm.Demo && !gm.Dead && !gm.Restart && !gm.EarlyRestart;
  UpdateWarning(flying, dt);
  // Until one frame has been recorded there is nothing to compare with, and a score already above
  // zero would pop as if just earned.
  if (seen_) {
    UpdateScore(dt);
    UpdatePlus(dt);
    UpdateMultiplier(dt);
  }
  UpdateFever();
  seen_ = true;
  lastScore_ = gm.Score;
  lastMultiplier_ = gm.ScoreMultiplier;
}

void RunHud::SetGlow(float strength) {
  for (size_t i = 0; i < GlowBands.size(); ++i) {
    engine::Image* band = GlowBands[i];
    if (!band) continue;
    SetShown(band, strength > 0);
    band->color.w = kBandAlpha[i] * strength;
  }
  if (!WarningArrow) return;
  SetShown(WarningArrow, strength > 0);
  // Never quite gone while it shows, so the arrow reads from the first frame.
  WarningArrow->color.w = 0.4f + 0.6f * strength;
  // The offset is taken from the resting place, not the current one, so the arrow cannot drift.
  // With warnTime_ back at 0 the sine is 0 and the arrow rests.
  WarningArrow->anchoredPosition =
      arrowAt_ + engine::Vec2(0, kArrowBob * std::sin(2 * kPi * kArrowBobHz * warnTime_));
}

void RunHud::UpdateWarning(bool flying, float dt) {
  const float strength = flying ? WarningAt(1 - PlaneY) : 0;
  // Must be read before Warning is overwritten, as it compares this frame's strength with the last
  // one's.
  const bool began = strength > 0 && !(Warning > 0);
  Warning = strength;
  blipIn_ = std::max(blipIn_ - dt, -1.0f);
  sincePulse_ = std::min(sincePulse_ + dt, 1e9f);
  warnTime_ = strength > 0 ? warnTime_ + dt : 0;
  if (strength > 0 && blipIn_ <= 0) {
    if (WarningSource && WarningBlip) WarningSource->PlayOneShot(WarningBlip);
    // The gap shrinks with strength: 0.5 s at the start, 0.35 s at half, 0.2 s at full. The timer
    // also runs down outside the warning, so a return after a long enough gap blips at once.
    blipIn_ = kBlipSlow + (kBlipFast - kBlipSlow) * strength;
  }
  // A plane skimming the line would buzz at every crossing: one pulse a second at most.
  if (began && sincePulse_ >= 1) {
    vibration::PulseInRun(GetWorld(), vibration::kWarningMs);
    sincePulse_ = 0;
  }
  SetGlow(strength);
}

void RunHud::UpdateScore(float dt) {
  const GameManager& gm = *GMI;
  // Only a rise counts, so a score set back for a new run does not pop. Another point during a pop
  // starts it over.
  if (gm.Score > lastScore_ && gm.StartGame && !gm.Demo) scoreAge_ = 0;
  if (!ScoreText || scoreAge_ < 0) return;
  scoreAge_ += dt;
  ScoreText->fontSize = scoreFont_ * Bump(scoreAge_, kScorePopTime, kScorePop);
  if (scoreAge_ >= kScorePopTime) scoreAge_ = -1;
}

void RunHud::UpdatePlus(float dt) {
  const GameManager& gm = *GMI;
  if (gm.Score > lastScore_ && gm.StartGame && !gm.Demo) plusAge_ = 0;
  if (!PlusPlate || plusAge_ < 0) return;
  plusAge_ += dt;
  // Beside the plane wherever it flies, rising as it fades (the run state's
  // animation fades it).
  const float k = std::min(plusAge_ / kPlusTime, 1.0f);
  // Eases out: halfway through, k = 0.5 gives 150 * 0.75 = 112.5 of the 150 pixels.
  const float rise = kPlusRise * (1 - (1 - k) * (1 - k));
  // Equal anchors pin the plate to one point of the screen. Anchors count y from the bottom, hence
  // the flip of PlaneY.
  PlusPlate->anchorMin = PlusPlate->anchorMax = engine::Vec2(PlaneX, 1 - PlaneY);
  PlusPlate->anchoredPosition = engine::Vec2(kPlusRight, kPlusUp + rise);
  const float pop = Bump(plusAge_, kPlusTime * 0.4f, kPlusPop);
  // Plate and font take the same factor, so the number keeps its fit. The pop fills the first 0.24
  // s of 0.6 s and peaks at 1.45.
  PlusPlate->sizeDelta = plusSize_ * pop;
  if (PlusText) PlusText->fontSize = plusFont_ * pop;
  if (plusAge_ >= kPlusTime) plusAge_ = -1;
}

void RunHud::UpdateMultiplier(float dt) {
  if (!MultiplierText || !MultiplierPlate) return;
  const GameManager& gm = *GMI;
  const int m = gm.ScoreMultiplier;
  if (m > 1 && m != lastMultiplier_) {
    // Short enough for the buffer reserved at the start: no allocation.
    std::snprintf(multiplierLabel_, sizeof multiplierLabel_, "x%d", m);
    MultiplierText->SetText(multiplierLabel_);
    // A break may still be running and have left the label red, faded and lowered, so colour,
    // alpha and place are all restored before it shows again.
    MultiplierText->color = multiplierInk_;
    MultiplierPlate->color.w = plateAlpha_;
    MultiplierPlate->anchoredPosition = multiplierAt_;
    SetShown(MultiplierPlate, true);
    // A change to a smaller multiplier that is still above 1 updates the label without a pop.
    multiplierAge_ = m > lastMultiplier_ ? 0 : -1;
    breakAge_ = -1;
  } else if (m <= 1 && lastMultiplier_ > 1) {
    // The text is not rewritten, so the old number is what falls. lastMultiplier_ is updated after
    // this call, so the branch is taken once per break.
    breakAge_ = 0;  // the streak broke: the last multiplier falls away in red
    multiplierAge_ = -1;
    MultiplierText->color = engine::Color(1.0f, 0.32f, 0.28f, 1);
  }
  if (multiplierAge_ >= 0) {
    multiplierAge_ += dt;
    MultiplierText->fontSize = multiplierFont_ * Bump(multiplierAge_, kScorePopTime, 0.5f);
    if (multiplierAge_ >= kScorePopTime) multiplierAge_ = -1;
  }
  if (breakAge_ >= 0) {
    breakAge_ += dt;
    const float k = std::min(breakAge_ / kBreakTime, 1.0f);
    // The break may have cut a pop short, so the font goes back to its own size.
    MultiplierText->fontSize = multiplierFont_;
    // At k = 0.5 the plate is 45 lower and both alphas are halved.
    MultiplierPlate->anchoredPosition = multiplierAt_ - engine::Vec2(0, kBreakFall * k);
    MultiplierText->color.w = 1 - k;
    MultiplierPlate->color.w = plateAlpha_ * (1 - k);
    if (k >= 1) {
      breakAge_ = -1;
      SetShown(MultiplierPlate, false);
    }
  }
}

void RunHud::UpdateFever() {
  if (!FeverText) return;
  const GameManager& gm = *GMI;
  const bool on = gm.Fever && gm.StartGame && !gm.Demo && !gm.Dead;
  engine::GameObject* plate = FeverText->Object().Parent();
  if (plate && plate->ActiveSelf() != on) plate->SetActive(on);
  // Starting again from zero lets each banner open near full alpha; the cosine then swings it
  // between 1 and 0.6 every 0.4 s.
  feverTime_ = on ? feverTime_ + GetWorld().time.deltaTime : 0;
  if (on) FeverText->color.w = 0.8f + 0.2f * std::cos(2 * kPi * kFeverHz * feverTime_);
}

void RunHud::Reflect(engine::Reflector& r) {
  r.Field("WarningArrow", WarningArrow);
  r.Field("WarningSource", WarningSource);
  r.Field("ScoreText", ScoreText);
  r.Field("PlusText", PlusText);
  r.Field("MultiplierText", MultiplierText);
  r.Field("FeverText", FeverText);
  r.Field("GMI", GMI);
  r.Field("PlaneX", PlaneX);
  r.Field("PlaneY", PlaneY);
  r.Field("Warning", Warning);
}

}  // namespace game
