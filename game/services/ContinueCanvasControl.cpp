#include "game/services/ContinueCanvasControl.h"

#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/services/AdsManager.h"
#include "game/core/Seams.h"

namespace game {

namespace {

void SetShown(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void ContinueCanvasControl::OnEnable() {
  TimerRunning = false;
  if (Timer) Timer->fillAmount = 1;
  if (AboutImageAnimator) AboutImageAnimator->Play(kIntroState);
}

void ContinueCanvasControl::BeginTimer() {
  TimerRunning = true;
}

void ContinueCanvasControl::OnFrame() {
  if (!TimerRunning || !Timer) return;
  // Scaled time: the ring stands still while the game is paused.
  if (Timer->fillAmount > 0) {
    Timer->fillAmount -= kDrainRate * GetWorld().time.deltaTime;
    return;
  }
  // A tap in the ring's last frames opened the advertisement: while it is on
  // screen its reward decides, not the empty ring.
  if (const AdsManager* am = AdsManager::AdManagerInstance; am && am->ContinueAdOnScreen()) return;
  CloseOffer();
  SetShown(GameCanvas, true);
  SetShown(GameOverPanel, true);
}

void ContinueCanvasControl::NoThanks() {
  CloseOffer();
  SetShown(GameCanvas, true);
  SetShown(GameOverPanel, true);
}

void ContinueCanvasControl::CloseOffer() {
  // The component goes quiet with its panel; reset first in case it is not on it.
  TimerRunning = false;
  if (Timer) Timer->fillAmount = 1;
  SetShown(ContinueCanvas, false);
}

void ContinueCanvasControl::Reflect(engine::Reflector& r) {
  r.Field("AboutImageAnimator", AboutImageAnimator);
  r.Field("Timer", Timer);
  r.Field("ContinueCanvas", ContinueCanvas);
  r.Field("GameCanvas", GameCanvas);
  r.Field("GameOverPanel", GameOverPanel);
  r.Field("TimerRunning", TimerRunning);
  r.Op("BeginTimer", this, &ContinueCanvasControl::BeginTimer);
  r.Op("NoThanks", this, &ContinueCanvasControl::NoThanks);
}

}  // namespace game
