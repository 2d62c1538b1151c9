// The stage-up runs as one list of steps, in the order the rest of the game
// relies on: the signal and the effects first, then the stage, its milestone,
// the restraint and the tier, the bonus roll and its pause, the labels, the
// banner, saving, the recolouring, and one flush at the end.

#include "game/tower/StageProgression.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/menus/Vibration.h"
#include "game/services/PlayServices.h"
#include "game/shop/SaveKeys.h"
#include "game/shop/SaveProgress.h"
#include "game/tower/ObjectPooler.h"
#include "game/tower/StageTables.h"

namespace game {

namespace {

// A bar maximum beyond this was not written by the game (it grows by 0.5 a stage).
constexpr float kMaxValueCeiling = 1e9f;

}  // namespace

StageProgression* StageProgression::SPInstance = nullptr;

void StageProgression::OnCreate() {
  SPInstance = this;
}

void StageProgression::OnDestroy() {
  if (SPInstance == this) SPInstance = nullptr;
}

void StageProgression::OnStart() {
  GMI = GameManager::ManagerInstance;
  SMI = SaveProgress::SaveInstance;
  OPI = ObjectPooler::Instance;
  // Stored values are held to what the game itself could have written, so a
  // damaged or edited store cannot make the stage arithmetic overflow.
  if (const engine::SettingsStore* store = GetWorld().services.settings) {
    if (store->HasKey(SaveKeys::kStage) && GMI)
      GMI->Stage = std::max(store->GetInt(SaveKeys::kStage), 0);
    if (store->HasKey(SaveKeys::kMaxValue) && StageSlider) {
      const float m = store->GetFloat(SaveKeys::kMaxValue);
      if (std::isfinite(m) && m > 0) StageSlider->maxValue = std::min(m, kMaxValueCeiling);
    }
    if (store->HasKey(SaveKeys::kRandomTierCounter))
      RandomTierCounter =
          std::clamp(store->GetInt(SaveKeys::kRandomTierCounter), 0, stages::kRandomTierCycle - 1);
  }
  ShowStage();
  SwitchTierOnStart();
  StageProgress();
  RecolorObstacles();
}

void StageProgression::OnFrame() {
  if (!GMI || !StageSlider) return;
  if (GMI->CylinderSpeed >= stages::kKeepSpeed && !GMI->Demo && GMI->Continued) {
    StageSlider->SetValue(GMI->TempSliderValue);
    GMI->Continued = false;
  }
  if (GMI->Dead) {
    // The value at the death is kept once; what the slowing tower adds after
    // it is thrown away every frame.
    if (!deadSeen_) GMI->TempSliderValue = StageSlider->Value();
    StageSlider->SetValue(0);
  }
  deadSeen_ = GMI->Dead;
}

void StageProgression::StageProgress() {
  if (!StageSlider || StageSlider->Value() < StageSlider->maxValue) return;
  // A chunk may ask before this component's first frame took the reference.
  if (!GMI) GMI = GameManager::ManagerInstance;
  GameManager* gm = GMI;

  StageUp = true;
  if (SliderAnimator) SliderAnimator->Play("StageUp");
  if (SFXSource && StageClear) SFXSource->PlayOneShot(StageClear);
  vibration::PulseInRun(GetWorld(), vibration::kStageUpMs);
  ScoreModifier += stages::kScoreModifierStep;
  StageSlider->SetValue(0);
  if (!gm) return;
  if (gm->Stage < INT_MAX) ++gm->Stage;  // an endless run tops out instead of wrapping
  if (StageSparks) StageSparks->Object().SetActive(true);

  for (const stages::Milestone& m : stages::kMilestones)
    if (m.stage == gm->Stage && PlayServices::instance)
      PlayServices::instance->UnlockAchievement(*m.achievement);
  LowerRestraint(gm->Stage);
  SetTierOnStageUp();

  if (gm->Stage >= 1 && gm->RoundsActive &&
      engine::Random::RandomInt(0, stages::kBonusRollMax) <= stages::kBonusRollHit) {
    gm->DifficultyTier = stages::kBonusTier;
    gm->BonusRound = true;
    gm->RoundsActive = false;
  }
  // The stage-up that rolled the bonus counts as the first of the pause.
  if (!gm->RoundsActive) ++StageCounter;
  if (StageCounter >= stages::kBonusPause) {
    gm->RoundsActive = true;
    StageCounter = 0;
  }
  ShowStage();
  if (gm->DifficultyTier == stages::kBonusTier) {
    StopRoutine(Bonus);
    Bonus = StartRoutine(BonusEnable());
  }

  StageSlider->maxValue = std::min(StageSlider->maxValue + stages::kMaxValueStep, kMaxValueCeiling);
  engine::SettingsStore* store = GetWorld().services.settings;
  if (store) {
    store->SetFloat(SaveKeys::kMaxValue, StageSlider->maxValue);
    store->SetInt(SaveKeys::kStage, gm->Stage);
  }
  RecolorObstacles();
  if (store) store->Save();
}

void StageProgression::LowerRestraint(int stage) {
  for (const stages::RestraintStep& s : stages::kRestraintSteps) {
    if (s.stage != stage) continue;
    // Held to 0..13 however it was loaded, so the subtraction cannot wrap.
    const int before = std::clamp(GMI->ObstacleRestraint, 0, stages::kRestraintMax);
    GMI->ObstacleRestraint = std::max(before - s.step, 0);
    if (engine::SettingsStore* store = GetWorld().services.settings) {
      store->SetInt(SaveKeys::kObstacleRestraint, GMI->ObstacleRestraint);
      store->Save();
    }
  }
}

void StageProgression::SetTierOnStageUp() {
  if (GMI->Stage >= stages::kRandomTierFrom) {
    RandomTier();
  } else if (const stages::TierSpan* span = stages::SpanOf(GMI->Stage)) {
    GMI->DifficultyTier = span->onStageUp;
  }
}

void StageProgression::SwitchTierOnStart() {
  if (!GMI) return;
  if (GMI->Stage >= stages::kRandomTierFrom) {
    RandomTier();
  } else if (const stages::TierSpan* span = stages::SpanOf(GMI->Stage)) {
    if (span->atLaunch != stages::kKeep) GMI->DifficultyTier = span->atLaunch;
  }
}

void StageProgression::RandomTier() {
  if (RandomTierCounter == 0 && GMI)
    GMI->DifficultyTier = engine::Random::RandomInt(0, stages::kRandomTierMax);
  RandomTierCounter = RandomTierCounter + 1 >= stages::kRandomTierCycle ? 0 : RandomTierCounter + 1;
  // The stage-up flushes at its end.
  if (engine::SettingsStore* store = GetWorld().services.settings)
    store->SetInt(SaveKeys::kRandomTierCounter, RandomTierCounter);
}

void StageProgression::ProgressReset() {
  if (StageSlider) StageSlider->SetValue(0);
}

engine::Routine StageProgression::BonusEnable() {
  co_await Wait(8.5f);
  if (BonusTextObject) BonusTextObject->SetActive(true);
}

void StageProgression::RecolorObstacles() {
  if (!OPI || !GMI || GMI->Colors.empty()) return;
  const std::vector<engine::MaterialRef>& colors = GMI->Colors;
  const int last = int(colors.size()) - 1;
  auto draw = [&]() -> const engine::Material* {
    const int roll = engine::Random::RandomInt(0, 99);
    if (roll < 30 && GMI->ColorIndex >= 0 && GMI->ColorIndex <= last)
      return colors[size_t(GMI->ColorIndex)].get();
    return colors[size_t(engine::Random::RandomInt(0, last))].get();
  };
  for (engine::Renderer* r : OPI->ObstacleRenderers) {
    if (!r) continue;
    // An unseen copy that is also switched off is painted twice; the second stays.
    if (!r->IsVisible())
      if (const engine::Material* m = draw()) r->SetMaterial(*m);
    if (!r->Object().ActiveSelf())
      if (const engine::Material* m = draw()) r->SetMaterial(*m);
  }
}

void StageProgression::ShowStage() {
  if (!GMI) return;
  if (CurrentStageText) CurrentStageText->SetInt(GMI->Stage);
  if (NextStageText) NextStageText->SetInt(static_cast<long long>(GMI->Stage) + 1);
}

void StageProgression::Reflect(engine::Reflector& r) {
  r.Field("StageSlider", StageSlider);
  r.Field("ScoreText", ScoreText);
  r.Field("CurrentStageText", CurrentStageText);
  r.Field("NextStageText", NextStageText);
  r.Field("CylinderColor", CylinderColor);
  r.Field("StageUp", StageUp);
  r.Field("SliderAnimator", SliderAnimator);
  r.Field("SFXSource", SFXSource);
  r.Field("StageClear", StageClear);
  r.Field("ObstacleColor", ObstacleColor);
  r.Field("StageSparks", StageSparks);
  r.Field("Score", Score);
  r.Field("BonusTextObject", BonusTextObject);
  r.Field("GMI", GMI);
  r.Field("SMI", SMI);
  r.Field("OPI", OPI);
  r.Field("Bonus", Bonus);
  r.Field("ScoreModifier", ScoreModifier);
  r.Field("RandomTierCounter", RandomTierCounter);
  r.Field("StageCounter", StageCounter);
  r.Field("SPInstance", SPInstance);
  r.Op("StageProgress", this, &StageProgression::StageProgress);
  r.Op("ProgressReset", this, &StageProgression::ProgressReset);
  r.Op("SwitchTierOnStart", this, &StageProgression::SwitchTierOnStart);
  r.Op("RandomTier", this, &StageProgression::RandomTier);
  r.Op("RecolorObstacles", this, &StageProgression::RecolorObstacles);
}

void BonusTextDisabler::OnEnable() {
  StopAllRoutines();
  StartRoutine(FadeLater());
}

engine::Routine BonusTextDisabler::FadeLater() {
  co_await Wait(kHold);
  if (BonusAnim) BonusAnim->Play("BonusFade");
}

void BonusTextDisabler::Disable() {
  Object().SetActive(false);
}

void BonusTextDisabler::Reflect(engine::Reflector& r) {
  r.Field("BonusAnim", BonusAnim);
  r.Op("Disable", this, &BonusTextDisabler::Disable);
}

}  // namespace game
