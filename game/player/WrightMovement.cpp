#include "game/player/WrightMovement.h"

#include "engine/Reflect.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/player/Flight.h"
#include "game/player/PlayerSeams.h"

namespace game {

using namespace flight;

WrightMovement* WrightMovement::instance = nullptr;
engine::RoutineHandle WrightMovement::Gravity;

void WrightMovement::OnCreate() {
  instance = this;
}

void WrightMovement::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  Gravity = {};
}

void WrightMovement::TakeReferences() {
  if (!GMI) GMI = GameManager::ManagerInstance;
  if (!Rigid) Rigid = GetComponent<engine::Rigidbody>();
  if (!anim) anim = GetComponent<engine::Animator>();
  if (!PlaneRenderer) PlaneRenderer = flight::PlaneLook(Object());
}

void WrightMovement::OnStart() {
  GMI = GameManager::ManagerInstance;
  Rigid = GetComponent<engine::Rigidbody>();
  anim = GetComponent<engine::Animator>();
  PlaneRenderer = flight::PlaneLook(Object());
  if (Rigid) Rigid->useGravity = false;
  flight::SetActive(CollectionRadius, false);
  LastPlane = StoredChoice(GetWorld(), LastPlane);
}

void WrightMovement::OnLateFrame() {
  VerticalVelocity = ClampedVerticalSpeed(Rigid);
  DampVSpeed(anim, VerticalVelocity, GetWorld().time.deltaTime);
}

void WrightMovement::OnPhysicsStep() {
  ApplyForces(Object(), Rigid, GMI, Fly, playerSpeed, GetWorld().time.timeScale);
}

void WrightMovement::SetRenderersEnabled(bool enabled) {
  flight::SetEnabled(PlaneRenderer, enabled);
  for (engine::Renderer* r : WrightRenderers) flight::SetEnabled(r, enabled);
}

void WrightMovement::Flap() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  Fly = true;
  SetVerticalSpeed(Rigid, 0);
}

void WrightMovement::NoFlap() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  SetVerticalSpeed(Rigid, kReleaseFloat);
  Fly = false;
}

void WrightMovement::StartGame() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  SetPhysics(Rigid, true, false);
  flight::SetActive(CollectionRadius, true);
  StartInvincibilty = StartRoutine(StartGames());
}

engine::Routine WrightMovement::StartGames() {
  flight::SetActive(InvincibiltyHalo, true);
  SetBool(InvinzHalo, "Flash", true);
  co_await Wait(kHaloTime);
  SetBool(InvinzHalo, "Flash", false);
  flight::SetActive(InvincibiltyHalo, false);
}

void WrightMovement::StopSounds() {
  if (SFXSource) SFXSource->Stop();
  if (MagnetSource) MagnetSource->Stop();
}

void WrightMovement::HideFlightParts() {
  flight::SetActive(CollectionRadius, false);
  flight::SetActive(InvincibiltyHalo, false);
  SetBool(InvinzHalo, "Flash", true);
  flight::SetActive(Trail, false);
}

void WrightMovement::StopGame() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  // The start halo is left to run out on its own here.
  StopSounds();
  if (GMI) {
    GMI->Dead = false;
    GMI->EarlyRestart = true;
  }
  flight::Freeze(Rigid);
  HideFlightParts();
  StopRoutine(Respawnso);
  StartRoutine(WaitToSetFloat());
}

void WrightMovement::StopOnDeath() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  StopRoutine(StartInvincibilty);
  StopSounds();
  flight::Freeze(Rigid);
  HideFlightParts();
  if (Respawnso) {
    StopRoutine(Respawnso);
    flight::SetEnabled(PlaneRenderer, true);
  }
}

engine::Routine WrightMovement::WaitToSetFloat() {
  if (GMI) GMI->EarlyRestart = true;
  co_await Wait(kHoverDelay);
  if (anim) anim->SetFloat("vSpeed", kHoverVSpeed);
  SetRenderersEnabled(true);
  ClearTrail(RendererTrail);
  flight::SetActive(InvincibiltyHalo, true);
  flight::SetActive(Trail, true);
}

void WrightMovement::Home() {
  LastPlane = StoredChoice(GetWorld(), LastPlane);
  if (LastPlane != kWrightChoice) return;
  TakeReferences();
  if (GMI) GMI->StopRoutine(GMI->StopCylinder);
  PlayerSeams::StopMagnet();
  if (GMI) {
    GMI->EarlyRestart = true;
    GMI->Dead = false;
  }
  Object().SetActive(true);
  Object().SetLocalPosition(engine::Vec3(0));
  SetRenderersEnabled(false);
  Fly = false;
  StopSounds();
  flight::Freeze(Rigid);
  HideFlightParts();
  StartRoutine(WaitToSetFloat());
}

void WrightMovement::Retry() {
  const int choice = StoredChoice(GetWorld(), 0);
  Fly = false;
  if (choice != kWrightChoice) return;
  TakeReferences();
  ClearTrail(RendererTrail);
  flight::SetActive(CollectionRadius, false);
  SetRenderersEnabled(false);
  Object().SetActive(true);
  // Back at the height a run starts from: where it died may be below the
  // view, and the retried run would end the moment it resumed.
  Object().SetLocalPosition(engine::Vec3(0));
  PlayerSeams::StopMagnet();
  // Two quick retries run two respawns side by side.
  Respawnso = StartRoutine(Respawns());
}

engine::Routine WrightMovement::Respawns() {
  // The score is not reset here, so a continue keeps what the run had.
  flight::SetActive(Trail, false);
  co_await Wait(kRespawnEffectsAt);

  if (GameManager* gm = GameManager::ManagerInstance) {
    gm->CylinderSpeed = 0;
    gm->StopRoutine(gm->StopCylinder);
    gm->EarlyRestart = false;
  }
  engine::GameObject& self = Object();
  if (RespawnParticleSystem)
    GetWorld().Instantiate(RespawnParticleSystem, self.Position(), self.Rotation(), &self);
  if (SFXSource && Respawn) SFXSource->PlayOneShot(Respawn);
  co_await Wait(kRespawnShowAfter);

  SetRenderersEnabled(true);
  ClearTrail(RendererTrail);
  flight::SetActive(Trail, true);
  flight::SetActive(CollectionRadius, true);
  SetPhysics(Rigid, true, false);
  // Every reappearance gets the start halo, a retry's as a continue's: what
  // the plane comes back into is cleared rather than fatal.
  StopRoutine(StartInvincibilty);
  StartInvincibilty = StartRoutine(StartGames());
  if (GMI) GMI->ContinueInvincibilty = false;
}

void WrightMovement::WrightGravityControl() { flight::RestartGravityPause(instance, Gravity); }

engine::Routine WrightMovement::GravityToggle() { return flight::GravityPause(Rigid); }

void WrightMovement::Reflect(engine::Reflector& r) {
  r.Value("RespawnParticleSystem", [this] { return flight::TemplateName(RespawnParticleSystem); });
  r.Field("CollectionRadius", CollectionRadius);
  r.Field("Trail", Trail);
  r.Field("InvincibiltyHalo", InvincibiltyHalo);
  r.Field("Player", Player);
  r.Value("PlayerRespawn", [this] { return flight::TemplateName(PlayerRespawn); });
  r.Field("RendererTrail", RendererTrail);
  r.Field("PlaneCollider", PlaneCollider);
  r.Field("playerSpeed", playerSpeed);
  r.Field("SFXSource", SFXSource);
  r.Field("MagnetSource", MagnetSource);
  r.Field("Respawn", Respawn);
  r.Field("InvinzHalo", InvinzHalo);
  r.Field("WrightRenderers", WrightRenderers);
  r.Field("anim", anim);
  r.Field("Rigid", Rigid);
  r.Field("Fly", Fly);
  r.Field("VerticalVelocity", VerticalVelocity);
  r.Field("LastPlane", LastPlane);
  r.Field("PlaneRenderer", PlaneRenderer);
  r.Field("instance", instance);
  r.Field("Gravity", Gravity);
  r.Field("Respawnso", Respawnso);
  r.Field("StartInvincibilty", StartInvincibilty);
  r.Field("GMI", GMI);
  r.Value("velocity",
          [this] { return Rigid ? engine::ToJson(Rigid->velocity) : engine::Json(nullptr); });
  r.Value("useGravity",
          [this] { return Rigid ? engine::Json(Rigid->useGravity) : engine::Json(nullptr); });
  r.Value("isKinematic",
          [this] { return Rigid ? engine::Json(Rigid->isKinematic) : engine::Json(nullptr); });
  r.Value("position", [this] { return engine::ToJson(Object().Position()); });

  r.Op("Flap", this, &WrightMovement::Flap);
  r.Op("NoFlap", this, &WrightMovement::NoFlap);
  r.Op("StartGame", this, &WrightMovement::StartGame);
  r.Op("StopGame", this, &WrightMovement::StopGame);
  r.Op("StopOnDeath", this, &WrightMovement::StopOnDeath);
  r.Op("Home", this, &WrightMovement::Home);
  r.Op("Retry", this, &WrightMovement::Retry);
  r.Op("WrightGravityControl", this, &WrightMovement::GravityControlOp);
}

}  // namespace game
