/*
 * Each enable drops any routine still waiting before starting a new one, so an older wait cannot
 * switch a freshly shown object off early.
 */
#include "game/tower/StageSparksDisabler.h"

#include "engine/GameObject.h"
#include "engine/Reflect.h"

namespace game {

void StageSparksDisabler::OnEnable() {
  StopAllRoutines();
  StartRoutine(Sparkle());
}

engine::Routine StageSparksDisabler::Sparkle() {
  if (StageSparks) StageSparks->Play();
  co_await Wait(kLife);
  if (StageSparks) StageSparks->Stop();
  Object().SetActive(false);
}

void StageSparksDisabler::Reflect(engine::Reflector& r) {
  r.Field("StageSparks", StageSparks);
}

}  // namespace game
