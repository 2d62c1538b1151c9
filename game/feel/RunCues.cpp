/*
 * Turns changes in the shared run state into three timed cues: the death flash, the ready label
 * and the stage number. OnFrame compares the current flags with those saved a frame earlier,
 * starts the cues whose flag has just changed, saves the new values, then lets Animate advance
 * what is showing. A negative age, or Ready::Off for the label, means idle.
 */
#include "game/feel/RunCues.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/hits/CollisionControl.h"

namespace game {

float RunCues::PopScale(float t) {
  constexpr float kStart = 0.6f;
  const float peakAt = kPopTime * 0.6f;
  if (t <= 0) return kStart;
  if (t < peakAt) return kStart + (kPopOvershoot - kStart) * (t / peakAt);
  if (t < kPopTime) return kPopOvershoot + (1 - kPopOvershoot) * ((t - peakAt) / (kPopTime - peakAt));
  return 1;
}

void RunCues::OnStart() {
  if (!GMI) GMI = GameManager::ManagerInstance;
  Show(DeathFlash, false);
  Show(ReadyText, false);
  Show(StageUpText, false);
}

void RunCues::Show(engine::Component* c, bool shown) {
  if (c) c->Object().SetActive(shown);
}

void RunCues::StartFlash() {
  flashAge_ = 0;
  if (!DeathFlash) return;
  // The colour of what killed, from the plane that has just died.
  const CollisionControl* killed = nullptr;
  // The counters are compared with last frame's copies, so OnFrame must refresh those only after
  // this call. If neither has moved, the flash keeps its previous colour.
  if (PaperHits && PaperHits->Deaths != paperDeaths_) killed = PaperHits;
  if (WrightHits && WrightHits->Deaths != wrightDeaths_) killed = WrightHits;
  if (killed) {
    const engine::Color c = killed->KillColour;
    DeathFlash->color = engine::Color(c.x, c.y, c.z, DeathFlash->color.w);
  }
  Show(DeathFlash, true);
}

void RunCues::StartStageUp(int stage) {
  if (!StageUpText) return;
  // Short enough for the string's own buffer: no allocation at a stage-up.
  std::snprintf(stageLabel_, sizeof stageLabel_, "Stage %d", stage);
  StageUpText->SetText(stageLabel_);
  stageAge_ = 0;
  Show(StageUpText, true);
}

void RunCues::OnFrame() {
  if (!GMI) GMI = GameManager::ManagerInstance;
  if (!GMI) return;
  const GameManager& gm = *GMI;
  const bool inRun = gm.StartGame && !gm.Demo;
  // The first frame only records, so flags already set by then start no cue.
  if (seen_) {
    if (gm.Dead && !wasDead_ && inRun) StartFlash();
    if (gm.Restart && !wasRestart_ && ReadyText) {
      ready_ = Ready::Holding;
      readyAge_ = 0;
      ReadyText->SetText("Ready");
      Show(ReadyText, true);
    }
    if (!gm.Restart && wasRestart_ && ready_ == Ready::Holding) {
      // The hold let go into a run: "Go!"; ended any other way, the label just goes.
      if (inRun && !gm.Dead && ReadyText) {
        ready_ = Ready::Going;
        readyAge_ = 0;
        ReadyText->SetText("Go!");
      } else {
        ready_ = Ready::Off;
        Show(ReadyText, false);
      }
    }
    // A stage gained while dead is not announced later, because lastStage_ takes it all the same.
    if (gm.Stage > lastStage_ && inRun && !gm.Dead) StartStageUp(gm.Stage);
  }
  seen_ = true;
  wasDead_ = gm.Dead;
  wasRestart_ = gm.Restart;
  lastStage_ = gm.Stage;
  if (PaperHits) paperDeaths_ = PaperHits->Deaths;
  if (WrightHits) wrightDeaths_ = WrightHits->Deaths;
  Animate(GetWorld().time.deltaTime);
}

void RunCues::Animate(float dt) {
  if (flashAge_ >= 0 && DeathFlash) {
    flashAge_ += dt;
    const float left = 1 - flashAge_ / kFlashTime;
    if (left <= 0) {
      flashAge_ = -1;
      Show(DeathFlash, false);
    } else {
      // Squaring makes the fall steep at first: halfway, at 0.225 s, alpha is 0.7 * 0.25 = 0.175.
      DeathFlash->color.w = kFlashAlpha * left * left;
    }
  }
  if (ready_ != Ready::Off && ReadyText) {
    readyAge_ += dt;
    engine::GameObject& o = ReadyText->Object();
    if (ready_ == Ready::Holding) {
      o.SetLocalScale(engine::Vec3(PopScale(readyAge_)));
      ReadyText->color.w = 1;
    } else if (readyAge_ >= kGoTime) {
      ready_ = Ready::Off;
      Show(ReadyText, false);
    } else {
      const float k = readyAge_ / kGoTime;
      o.SetLocalScale(engine::Vec3(1 + 0.6f * k));
      ReadyText->color.w = 1 - k;
    }
  }
  if (stageAge_ >= 0 && StageUpText) {
    stageAge_ += dt;
    if (stageAge_ >= kStageTime) {
      stageAge_ = -1;
      Show(StageUpText, false);
    } else {
      StageUpText->Object().SetLocalScale(engine::Vec3(PopScale(stageAge_)));
      const float fadeFrom = kStageTime - kStageFade;
      // Opaque until 1.0 s, then a straight fade: at 1.2 s alpha is 0.2 / 0.4 = 0.5.
      StageUpText->color.w = stageAge_ > fadeFrom ? (kStageTime - stageAge_) / kStageFade : 1;
    }
  }
}

void RunCues::Reflect(engine::Reflector& r) {
  r.Field("DeathFlash", DeathFlash);
  r.Field("ReadyText", ReadyText);
  r.Field("StageUpText", StageUpText);
  r.Field("GMI", GMI);
}

}  // namespace game
