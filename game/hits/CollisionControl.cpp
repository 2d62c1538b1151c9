// The contact rules and both death paths. Everything here runs in the physics
// phase (contacts) or the visibility phase (leaving the view), one call after
// another; the `Dead` flag keeps a second contact of the same step from dying
// twice.

#include "game/hits/CollisionControl.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/SaturatingInt.h"
#include "game/core/GameManager.h"
#include "game/core/Seams.h"
#include "game/menus/AudioManager.h"
#include "game/player/Flight.h"
#include "game/tower/ObjectPooler.h"

namespace game {

namespace {

constexpr std::string_view kLightningTag = "Lightning";
constexpr std::string_view kObstacleTag = "Obstacle";
constexpr std::string_view kBlastTag = "MineExplosion";
constexpr std::string_view kBurstPool = "ObstacleParticle";
constexpr std::string_view kBreakState = "BreakCelebration";

engine::Color BaseColour(const engine::Renderer* r) {
  const engine::Material* m = r ? r->EffectiveMaterial() : nullptr;
  return m ? m->GetColor("_BaseColor") : engine::Color(0);
}

void PlayOnce(engine::AudioSource* source, const engine::AudioClipRef& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

}  // namespace

void CollisionControl::TakeReferences() {
  GMI = GameManager::ManagerInstance;
  OPI = ObjectPooler::Instance;
}

void CollisionControl::OnStart() {
  TakeReferences();
  if (!GMI || GMI->Colors.empty()) return;
  const int n = int(GMI->Colors.size());
  const engine::MaterialRef picked = GMI->Colors[size_t(engine::Random::RandomInt(0, n - 1))];
  // The first entry holding that material: a palette may list one twice.
  const auto first = std::find(GMI->Colors.begin(), GMI->Colors.end(), picked);
  GMI->ColorIndex = int(first - GMI->Colors.begin());
  if (PlayerRenderer && picked) PlayerRenderer->SetMaterial(*picked);
}

bool CollisionControl::Rushing() const {
  return GMI->Boost || GMI->Fever;
}

void CollisionControl::OnTriggerEnter(engine::Collider& other) {
  if (!GMI) return;
  engine::GameObject& o = other.Object();
  if (o.CompareTag(kLightningTag)) TakeLightning();
  if (o.CompareTag(kObstacleTag) && GMI->StartGame && !GMI->Dead && !GMI->Demo && !Rushing())
    ObstacleContact(o);
  // A plane on its way back (a respawn, or Home before the menu is up) is out
  // of play: a blast then would raise the game-over panel over the menu.
  const bool restarting = GMI->EarlyRestart || GMI->Restart;
  if (o.CompareTag(kBlastTag) && !Rushing() && !GMI->Demo && !GMI->Dead && !restarting)
    DeathDecision(kBlastColour);
}

void CollisionControl::TakeLightning() {
  if (!GMI || !GMI->StartGame || GMI->Dead || GMI->Demo) return;
  StopRoutine(Lightning);
  // One aura for both planes: it goes with the plane that took the bolt, or
  // the second plane's lightning crackled round nothing the player could see.
  if (engine::GameObject* aura = GMI->LightningAura; aura && aura->Parent() != &Object()) {
    aura->SetParent(&Object());  // keeps its size in the world
    aura->SetLocalPosition(engine::Vec3(0));
    aura->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }
  // The timer runs on the run state, not on this plane: whatever switches
  // the plane off must not strand the mode on with nothing left to end it.
  Lightning = GMI->StartRoutine(LightningRoutine());
}

void CollisionControl::ObstacleContact(engine::GameObject& obstacle) {
  // Only the hit the shield takes is worth a line: every contact without one
  // filled most of a long session's log.
  if (GMI->Shield) engine::Log::Line("Shield Status true");
  const engine::Renderer* look = obstacle.GetComponent<engine::Renderer>();
  if (GMI->LightningMode) {
    if (LBSI) {
      LBSI->end = &obstacle;
      LBSI->Trigger();
    }
    obstacle.SetActive(false);
    PlayOnce(SFXSource, lightningzap);
    TintIdleBursts(BaseColour(look));
    BreakObstacle(obstacle.Position());
    return;
  }
  if (GMI->Shield) return;  // the shield takes the hit
  const int index = GMI->ColorIndex;
  const bool valid = index >= 0 && size_t(index) < GMI->Colors.size() && GMI->Colors[size_t(index)];
  const engine::Color plane = valid ? GMI->Colors[size_t(index)]->GetColor("_BaseColor") : engine::Color(0);
  if (valid && engine::ColorsEqual(BaseColour(look), plane)) {
    obstacle.SetActive(false);
    TintIdleBursts(plane);
    BreakObstacle(Object().Position());
    return;
  }
  if (!GMI->Dead && !Rushing()) DeathDecision(BaseColour(look));
}

void CollisionControl::TintIdleBursts(const engine::Color& colour) {
  if (!OPI) return;
  if (!OPI->ObstacleParticleRenderers.empty()) ObstacleColor = colour;
  OPI->TintIdleBursts(colour);
}

void CollisionControl::BreakObstacle(engine::Vec3 at) {
  if (OPI) OPI->SpawnObstacleParticleFromPool(kBurstPool, at, engine::Quat(1, 0, 0, 0));
  GMI->Streak();
  if (PlayerAnimator) PlayerAnimator->Play(kBreakState);
  PlayOnce(SFXSource, Celebration);
  GMI->Score = engine::SaturatingAdd(GMI->Score, 1);  // a score set at INT_MAX stays there
  if (GMI->ScoreText) GMI->ScoreText->SetInt(GMI->Score);
  if (GameManager::ManagerInstance->Vibrate) Pulse(kBreakPulseMs);
}

void CollisionControl::OnUnseen() {
  if (!GMI) return;
  // A plane already dead is not killed again: the renderer that Retry and Home
  // switch off reports the plane unseen too, and after a fast tower (a boost
  // cut short by the death) the speed may still be at 10 or more by then.
  // Nor is a plane sent home from a live run (the pause panel's Home): Home
  // raises EarlyRestart with the renderer off, and the return to the menu
  // keeps it up until the next start.
  if (GMI->Demo || GMI->Dead || GMI->EarlyRestart) return;
  if (Rushing()) {
    leftViewRushing_ = true;
    return;
  }
  if (GMI->CylinderSpeed >= GameManager::kNormalCylinderSpeed) DeathDecision(kOutOfViewColour);
}

void CollisionControl::OnFrame() {
  if (!leftViewRushing_ || !GMI) return;
  if (GMI->Demo || GMI->Dead || GMI->EarlyRestart) {
    leftViewRushing_ = false;
    return;
  }
  const engine::Renderer* look = flight::PlaneLook(Object());
  if (look && look->IsVisible()) {
    leftViewRushing_ = false;  // the rush brought it back into the view
    return;
  }
  // The end of the rush puts the tower back at the normal speed.
  if (!Rushing() && GMI->CylinderSpeed >= GameManager::kNormalCylinderSpeed)
    DeathDecision(kOutOfViewColour);
}

void CollisionControl::DeathDecision(const engine::Color& cause) {
  leftViewRushing_ = false;
  KillColour = cause;
  if (GMI->LossCounter < kContinueLosses && Seams::RewardedLoaded())
    ContinueCSC();
  else
    CallStopCylinder();
}

engine::Routine CollisionControl::LightningRoutine() {
  GameManager* gm = GMI ? GMI : GameManager::ManagerInstance;
  gm->LightningMode = true;
  flight::SetActive(gm->LightningAura, true);
  co_await Wait(kLightningTime);
  flight::SetActive(gm->LightningAura, false);
  gm->LightningMode = false;
}

void CollisionControl::Pulse(int ms) const {
  if (engine::Haptics* h = GetWorld().services.haptics) h->Vibrate(ms);
}

void CollisionControl::ResetRun() {
  GMI->CrystalsCollected = 0;
  GMI->ScoreTierCounter = 0;
  if (GMI->InGameText) GMI->InGameText->SetText("");
  GMI->ScoreMultiplier = 1;
  GMI->ScoreTierCounter = 0;
}

void CollisionControl::EndProtections() {
  StopRoutine(Lightning);
  GMI->LightningMode = false;
  Hide(GMI->LightningAura);
  GMI->Fever = false;
  GMI->Boost = false;
  // The bubble goes with the plane, which the death switches off; so does its flag.
  GMI->Shield = false;
}

void CollisionControl::Hide(engine::GameObject* o) const {
  flight::SetActive(o, false);
}

void CollisionControl::LeaveWreckAndShreds(bool paintWreck) {
  engine::World& world = GetWorld();
  const engine::Vec3 at = Object().Position();
  const engine::Quat turn = Object().Rotation();
  if (ShredParticleSystem) world.Instantiate(ShredParticleSystem, at, turn);
  if (paintWreck && Death) PlayOnce(SFXSource, Death);
  if (!PlayerRagdoll) return;
  engine::GameObject& wreck = world.Instantiate(PlayerRagdoll, at, turn);
  if (!paintWreck) return;
  const int index = GMI->ColorIndex;
  if (index < 0 || size_t(index) >= GMI->Colors.size() || !GMI->Colors[size_t(index)]) return;
  if (auto* r = wreck.GetComponentInChildren<engine::Renderer>())
    r->SetMaterial(*GMI->Colors[size_t(index)]);
}

void CollisionControl::ContinueCSC() {
  if (!GMI) TakeReferences();
  if (!GMI) return;
  GMI->LossCounter = engine::SaturatingAdd(GMI->LossCounter, 1);
  if (GMI->LossCounter == kRequestLoss) Seams::RequestInterstitial();
  GMI->Dead = true;
  Deaths = engine::SaturatingAdd(Deaths, 1);
  if (twin_.continueResetsRun) ResetRun();
  if (twin_.stopOnDeath) twin_.stopOnDeath();
  GMI->CylinderStopLerp();
  if (GMI->Vibrate) Pulse(twin_.continuePulseMs);
  if (Shake) Shake->Shake(kShakeMagnitude, kShakeTime);
  if (AudioManager* am = AudioManager::AMInstance) PlayOnce(am->SFXSource, am->Loss);
  LeaveWreckAndShreds(false);
  if (twin_.continueHidesPlayer) Hide(Player);
  Hide(&Object());
  // After the plane is off, so that its boost and shield end their own routines
  // first. The lightning mode ends too: left on its timer it outlasted the
  // continue's three seconds and flew into the continued run.
  EndProtections();
  Hide(InGameCanvas);
  flight::SetActive(ContinueCanvas, true);
}

void CollisionControl::CallStopCylinder() {
  if (!GMI) TakeReferences();
  if (!GMI) return;
  GMI->LossCounter = engine::SaturatingAdd(GMI->LossCounter, 1);
  if (GMI->LossCounter == kInterstitialLoss) {
    if (Seams::InterstitialLoaded()) Seams::ShowInterstitial();
    GMI->LossCounter = 0;
  } else if (GMI->LossCounter == kRequestLoss) {
    Seams::RequestInterstitial();
  }
  GMI->Dead = true;
  Deaths = engine::SaturatingAdd(Deaths, 1);
  ResetRun();
  if (twin_.stopOnDeath) twin_.stopOnDeath();
  GMI->CylinderStopLerp();
  if (GMI->Vibrate) Pulse(kBreakPulseMs);
  if (Shake) Shake->Shake(kShakeMagnitude, kShakeTime);
  if (AudioManager* am = AudioManager::AMInstance) PlayOnce(am->SFXSource, am->Loss);
  LeaveWreckAndShreds(true);
  Hide(Player);
  Hide(&Object());
  EndProtections();
  if (twin_.logsDead) engine::Log::Line("Dead");
  flight::SetActive(GameCanvas, true);
  Hide(InGameCanvas);
  flight::SetActive(GameOverPanel, true);
}

void CollisionControl::Reflect(engine::Reflector& r) {
  r.Field("LBSI", LBSI);
  r.Field("SFXSource", SFXSource);
  r.Field("Death", Death);
  r.Field("Celebration", Celebration);
  r.Field("lightningzap", lightningzap);
  r.Field("PlayerAnimator", PlayerAnimator);
  r.Field("PlayerRenderer", PlayerRenderer);
  r.Value("ShredParticleSystem", [this] { return flight::TemplateName(ShredParticleSystem); });
  r.Field("InGameCanvas", InGameCanvas);
  r.Field("GameOverPanel", GameOverPanel);
  r.Field("GameCanvas", GameCanvas);
  r.Field("DistanceLabel", DistanceLabel);
  r.Field("ContinueCanvas", ContinueCanvas);
  r.Field("Player", Player);
  r.Value("PlayerRagdoll", [this] { return flight::TemplateName(PlayerRagdoll); });
  r.Field("Shake", Shake);
  r.Field("DistanceText", DistanceText);
  r.Field("Lightning", Lightning);
  r.Value("ObstacleColor", [this] { return engine::ToJson(ObstacleColor); });
  r.Field("GMI", GMI);
  r.Field("OPI", OPI);
  r.Field("DistanceRoutine", DistanceRoutine);
  r.Value("KillColour", [this] { return engine::ToJson(KillColour); });

  r.Op("ContinueCSC", this, &CollisionControl::ContinueCSC);
  r.Op("CallStopCylinder", this, &CollisionControl::CallStopCylinder);
  r.Op("TakeLightning", this, &CollisionControl::TakeLightning);
}

}  // namespace game
