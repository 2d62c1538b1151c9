// The boost and fever routines, the gate pick-up with its colour, the smashing
// and the speed limiter, for whichever plane carries the component.

#include "game/hits/PlaneBoost.h"

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/core/Seams.h"
#include "game/menus/AudioManager.h"
#include "game/menus/Vibration.h"
#include "game/tower/ObjectPooler.h"
#include "game/tower/StageProgression.h"

namespace game {

namespace {

void PlayOneShot(engine::AudioSource* source, const engine::AudioClipRef& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

}  // namespace

void PlaneBoost::TakeReferences() {
  if (!GMI) GMI = GameManager::ManagerInstance;
  if (!OPI) OPI = ObjectPooler::Instance;
  if (!SPI) SPI = StageProgression::SPInstance;
}

void PlaneBoost::OnStart() {
  GMI = GameManager::ManagerInstance;
  OPI = ObjectPooler::Instance;
  SPI = StageProgression::SPInstance;
}

bool PlaneBoost::Rushing() const {
  return GMI && (GMI->Boost || GMI->Fever);
}

void PlaneBoost::ShowSphere(bool on) {
  if (BoostRadius) BoostRadius->SetEnabled(on);
  if (RushGlow) RushGlow->SetActive(on);
}

void PlaneBoost::SetRush(bool on) {
  ShowSphere(on);
  if (!GMI) return;
  GMI->CylinderSpeed = on ? kRushCylinderSpeed : kNormalCylinderSpeed;
  GMI->PlaneOrbitSpeed = on ? kRushOrbitSpeed : kNormalOrbitSpeed;
}

void PlaneBoost::Push(float upward) {
  if (PlaneRigid) PlaneRigid->AddForce(engine::Vec3(0, upward, 0), engine::ForceMode::Force);
}

void PlaneBoost::OnTriggerEnter(engine::Collider& other) {
  TakeReferences();
  engine::GameObject& o = other.Object();
  // The three rules in this order, each on its own. A gate needs a run under
  // way: in the half second of the return to the menu the plane already
  // hovers, neither dead nor in the demo, and a gate it met there rushed the
  // menu's tower at 25 with no run to end the boost into.
  if (o.CompareTag("Boost") && GMI && GMI->StartGame && !GMI->Demo && !GMI->Boost && !GMI->Dead &&
      !GMI->Fever)
    PickUpBoost(o);
  if (o.CompareTag("Obstacle")) SmashWhileBoosting(o);
  if (o.CompareTag("SpeedLimiter") && Rushing()) Push(-kLimiterEnterPush);
}

void PlaneBoost::OnTriggerStay(engine::Collider& other) {
  TakeReferences();
  if (other.Object().CompareTag("SpeedLimiter") && Rushing()) Push(-kLimiterStayPush);
}

void PlaneBoost::PickUpBoost(engine::GameObject& gate) {
  StopRoutine(Boosto);
  boostRunning_ = false;
  PlayOneShot(BoostSource, BoostInit);
  if (AudioManager* am = AudioManager::AMInstance) PlayOneShot(am->SFXSource, Celebration);
  vibration::PulseInRun(GetWorld(), vibration::kBoostMs);
  gate.SetActive(false);
  Boosto = StartRoutine(InitiateBoost());
  AdoptGateColour(gate);
  Seams::RecolourObstacles();
  if (PlayerAnimator) PlayerAnimator->Play("BreakCelebration");
}

void PlaneBoost::AdoptGateColour(const engine::GameObject& gate) {
  if (!GMI) return;
  const engine::GameObject* body = gate.Parent();
  const engine::Renderer* look = body ? body->GetComponent<engine::Renderer>() : nullptr;
  const engine::Material* worn = look ? look->EffectiveMaterial() : nullptr;
  if (worn) {
    const engine::Color gateColour = worn->GetColor("_BaseColor");
    // Every match overwrites the last, so of two equal entries the higher wins.
    for (size_t i = 0; i < GMI->Colors.size(); ++i)
      if (GMI->Colors[i] && engine::ColorsEqual(GMI->Colors[i]->GetColor("_BaseColor"), gateColour))
        GMI->ColorIndex = int(i);
  }
  const int index = GMI->ColorIndex;
  if (PlayerRenderer && index >= 0 && size_t(index) < GMI->Colors.size() &&
      GMI->Colors[size_t(index)])
    PlayerRenderer->SetMaterial(*GMI->Colors[size_t(index)]);
}

void PlaneBoost::SmashWhileBoosting(engine::GameObject& obstacle) {
  TakeReferences();
  if (!GMI || !GMI->Boost || !obstacle.CompareTag("Obstacle")) return;
  PlayOneShot(BoostSource, BoostExplosion);
  if (GMI->Vibrate)
    if (engine::Haptics* h = GetWorld().services.haptics) h->Vibrate(kSmashPulseMs);
  obstacle.SetActive(false);
  if (PlayerAnimator) PlayerAnimator->Play("BreakCelebration");
}

engine::Routine PlaneBoost::InitiateBoost() {
  boostRunning_ = true;
  if (GMI) GMI->Boost = true;
  SuspendGravity();
  SetRush(true);
  if (Burst) Burst->Play();
  Push(kBoostPush);
  co_await Wait(kBoostTime);
  SetRush(false);
  if (GMI) GMI->Boost = false;
  boostRunning_ = false;
}

void PlaneBoost::StartFever() {
  TakeReferences();
  if (!Object().IsLive()) {
    // A plane that is switched off cannot run the fever, and nothing else
    // would ever lower the flag the streak has just raised.
    if (GMI) GMI->Fever = false;
    return;
  }
  if (Boosto) {
    // The fever takes over the speeds and the sphere; the boost's end never runs.
    StopRoutine(Boosto);
    boostRunning_ = false;
    if (GMI) GMI->Boost = false;
  }
  engine::RoutineHandle& fever = FeverHandle();
  StopRoutine(fever);
  PlayOneShot(BoostSource, BoostInit);
  vibration::PulseInRun(GetWorld(), vibration::kBoostMs);
  fever = StartRoutine(InitiateFever());
}

engine::Routine PlaneBoost::InitiateFever() {
  feverRunning_ = true;
  SuspendGravity();
  SetRush(true);
  if (Burst) Burst->Play();
  Push(kFeverPush);
  co_await Wait(kFeverTime);
  SetRush(false);
  if (GMI) {
    GMI->Fever = false;
    GMI->ScoreMultiplier = 1;
    GMI->ScoreTierCounter = 0;
  }
  feverRunning_ = false;
}

void PlaneBoost::StopBoost() {
  TakeReferences();
  if (!boostRunning_) return;
  StopRoutine(Boosto);
  boostRunning_ = false;
  ShowSphere(false);
  if (GMI) {
    GMI->Boost = false;
    GMI->CylinderSpeed = kNormalCylinderSpeed;
    GMI->PlaneOrbitSpeed = kNormalOrbitSpeed;
  }
}

void PlaneBoost::OnDisable() {
  // A plane being destroyed (the world torn down) has lost its children, the
  // boost sphere among them, and the run state may be gone: nothing to hand back.
  if (Object().PendingDestroy()) return;
  GameManager* gm = GameManager::ManagerInstance;
  if (boostRunning_) {
    // The run flow slows the tower itself after a death, so its speed stays.
    StopRoutine(Boosto);
    boostRunning_ = false;
    ShowSphere(false);
    if (gm) {
      gm->Boost = false;
      gm->PlaneOrbitSpeed = kNormalOrbitSpeed;
    }
  }
  if (feverRunning_) {
    // Switching the plane off (a death) ends the fever's routine before its
    // last step, which alone puts the orbit, the fever flag and the streak
    // back: without this the next run would start at a 200-degree orbit with
    // a fever that never ends.
    StopRoutine(FeverHandle());
    feverRunning_ = false;
    ShowSphere(false);
    if (gm) {
      gm->PlaneOrbitSpeed = kNormalOrbitSpeed;
      gm->Fever = false;
      gm->ScoreMultiplier = 1;
      gm->ScoreTierCounter = 0;
    }
  }
}

void PlaneBoost::Reflect(engine::Reflector& r) {
  r.Field("PlayerAnimator", PlayerAnimator);
  r.Field("PlayerRenderer", PlayerRenderer);
  ReflectCollider(r);
  r.Field("BoostRadius", BoostRadius);
  r.Field("PlaneRigid", PlaneRigid);
  ReflectColorIndex(r);
  r.Field("Boosto", Boosto);
  r.Field("Fever", FeverHandle());
  r.Field("ObstacleParticles", ObstacleParticles);
  r.Field("Burst", Burst);
  r.Field("RushGlow", RushGlow);
  r.Field("ObstacleParticlesRenderer", ObstacleParticlesRenderer);
  r.Field("BoostSource", BoostSource);
  r.Field("BoostExplosion", BoostExplosion);
  r.Field("BoostInit", BoostInit);
  r.Field("Celebration", Celebration);
  r.Field("GMI", GMI);
  r.Field("OPI", OPI);
  r.Field("SPI", SPI);
  ReflectInstances(r);
  r.Value("boostRunning", [this] { return engine::Json(boostRunning_); });
  r.Value("feverRunning", [this] { return engine::Json(feverRunning_); });
  r.Op("StopBoost", this, &PlaneBoost::StopBoost);
}

}  // namespace game
