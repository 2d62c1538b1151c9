#include "game/hits/ShieldBearer.h"

#include "engine/Physics.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/menus/AudioManager.h"
#include "game/tower/ObjectPooler.h"

namespace game {

namespace {

void SetShield(bool up) {
  if (GameManager* gm = GameManager::ManagerInstance) gm->Shield = up;
}

void Show(engine::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

}  // namespace

void ShieldBearer::OnStart() {
  OPI = ObjectPooler::Instance;
}

// A shield pick-up still flying when the run ends reaches the plane in the
// menu: it gives nothing there, or the shield would stand into the next run.
void ShieldBearer::OnTriggerEnter(engine::Collider& other) {
  if (other.Object().Tag() != "Shield") return;
  const GameManager* gm = GameManager::ManagerInstance;
  if (gm && (!gm->StartGame || gm->Demo)) return;
  TakeShield();
}

void ShieldBearer::TakeShield() {
  StopRoutine(Shierudo);
  Shierudo = StartRoutine(ShieldUp());
}

engine::Routine ShieldBearer::ShieldUp() {
  up_ = true;
  SetShield(true);
  Show(ShieldRadius, true);
  co_await Wait(kWarnAfter);
  for (int i = 0; i < kWarnings; ++i) {
    if (ShieldAnimator) ShieldAnimator->Play("ShieldAlert");
    if (ShieldSource && ShieldAlert) ShieldSource->PlayOneShot(ShieldAlert);
    co_await Wait(kWarnEvery);
  }
  if (AudioManager* am = AudioManager::AMInstance; am && am->SFXSource && am->ShieldDisengage)
    am->SFXSource->PlayOneShot(am->ShieldDisengage);
  Show(ShieldRadius, false);
  SetShield(false);
  up_ = false;
}

void ShieldBearer::StopShield() {
  if (!Shierudo) return;
  StopRoutine(Shierudo);
  Show(ShieldRadius, false);
  SetShield(false);
  up_ = false;
}

// A dying plane is switched off: the bubble goes with it, and so does the
// flag. Left for the stop ramp to lower, it outlived a quick retry or a
// continue (both stop the ramp) and kept the plane shielded with no bubble.
void ShieldBearer::OnDisable() {
  // Taken apart with the world: the bubble, a child, is already gone.
  if (Object().PendingDestroy() || !Shierudo) return;
  StopRoutine(Shierudo);
  Show(ShieldRadius, false);
  if (up_) SetShield(false);
  up_ = false;
}

void ShieldBearer::ReflectShared(engine::Reflector& r) {
  r.Field("ShieldAnimator", ShieldAnimator);
  r.Field("ShieldSource", ShieldSource);
  r.Field("ShieldAlert", ShieldAlert);
  r.Field("Shierudo", Shierudo);
  r.Field("ShieldRadius", ShieldRadius);
  r.Field("ObstacleParticles", ObstacleParticles);
  r.Field("OPI", OPI);
  r.Op("StopShield", this, &ShieldBearer::StopShield);
  r.Op("TakeShield", this, &ShieldBearer::TakeShield);
}

}  // namespace game
