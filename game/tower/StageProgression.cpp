#include "game/tower/StageProgression.h"

#include "engine/Reflect.h"
#include "game/core/GameManager.h"

namespace game {

StageProgression* StageProgression::SPInstance = nullptr;

void StageProgression::OnCreate() {
  SPInstance = this;
}

void StageProgression::OnStart() {
  GMI = GameManager::ManagerInstance;
}

void StageProgression::OnDestroy() {
  if (SPInstance == this) SPInstance = nullptr;
}

void StageProgression::StageProgress() {
  if (!StageSlider || StageSlider->Value() < StageSlider->maxValue) return;
  StageUp = true;
  StageSlider->SetValue(0);
  if (GameManager* gm = GMI ? GMI : GameManager::ManagerInstance) ++gm->Stage;
}

void StageProgression::Reflect(engine::Reflector& r) {
  r.Field("StageSlider", StageSlider);
  r.Field("StageUp", StageUp);
  r.Field("GMI", GMI);
  r.Field("SPInstance", SPInstance);
  r.Op("StageProgress", this, &StageProgression::StageProgress);
}

}  // namespace game
