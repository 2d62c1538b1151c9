#include "game/player/PlaneMovement.h"

#include "engine/Reflect.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/player/Flight.h"
#include "game/player/PlayerSeams.h"

namespace game {

using namespace flight;

PlaneMovement* PlaneMovement::instance = nullptr;
engine::RoutineHandle PlaneMovement::Gravity;

void PlaneMovement::OnCreate() {
  instance = this;
}

void PlaneMovement::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  // The handle names a routine of this world; a later world must not stop one by it.
  Gravity = {};
}

void PlaneMovement::TakeReferences() {
  if (!GMI) GMI = GameManager::ManagerInstance;
  if (!Rigid) Rigid = GetComponent<engine::Rigidbody>();
  if (!anim) anim = GetComponent<engine::Animator>();
  if (!PlaneRenderer) PlaneRenderer = flight::PlaneLook(Object());
}

void PlaneMovement::OnStart() {
  GMI = GameManager::ManagerInstance;
  Rigid = GetComponent<engine::Rigidbody>();
  anim = GetComponent<engine::Animator>();
  PlaneRenderer = flight::PlaneLook(Object());
  if (Rigid) Rigid->useGravity = false;
  flight::SetActive(CollectionRadius, false);
  LastPlane = StoredChoice(GetWorld(), LastPlane);
}

void PlaneMovement::OnFrame() {
  VerticalVelocity = ClampedVerticalSpeed(Rigid);
  DampVSpeed(anim, VerticalVelocity, GetWorld().time.deltaTime);
}

void PlaneMovement::OnPhysicsStep() {
  ApplyForces(Object(), Rigid, GMI, Fly, playerSpeed, GetWorld().time.timeScale);
}

void PlaneMovement::Flap() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  Fly = true;
  // A climb always starts from rest.
  SetVerticalSpeed(Rigid, 0);
}

void PlaneMovement::NoFlap() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  SetVerticalSpeed(Rigid, kReleaseFloat);
  Fly = false;
}

void PlaneMovement::StartGame() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  flight::SetEnabled(PlaneRenderer, true);
  SetPhysics(Rigid, true, false);
  flight::SetActive(CollectionRadius, true);
  StartInvincibilty = StartRoutine(StartGames());
}

engine::Routine PlaneMovement::StartGames() {
  flight::SetActive(InvincibiltyHalo, true);
  SetBool(InvinzHalo, "Flash", true);
  co_await Wait(kHaloTime);
  SetBool(InvinzHalo, "Flash", false);
  flight::SetActive(InvincibiltyHalo, false);
}

void PlaneMovement::StopSounds() {
  if (SFXSource) SFXSource->Stop();
  if (MagnetSource) MagnetSource->Stop();
}

void PlaneMovement::HideFlightParts() {
  flight::SetActive(CollectionRadius, false);
  flight::SetActive(InvincibiltyHalo, false);
  SetBool(InvinzHalo, "Flash", true);
  flight::SetActive(Trail, false);
}

void PlaneMovement::StopGame() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  StopRoutine(StartInvincibilty);
  StopSounds();
  if (GMI) {
    GMI->Dead = false;
    GMI->EarlyRestart = true;
  }
  flight::Freeze(Rigid);
  HideFlightParts();
  StopRoutine(Respawnso);
  SetFloat = StartRoutine(WaitToSetFloat());
}

void PlaneMovement::StopOnDeath() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  StopRoutine(StartInvincibilty);
  StopSounds();
  flight::Freeze(Rigid);
  HideFlightParts();
  // A respawn cut short must not leave the plane hidden.
  if (Respawnso) {
    StopRoutine(Respawnso);
    flight::SetEnabled(PlaneRenderer, true);
  }
}

engine::Routine PlaneMovement::WaitToSetFloat() {
  co_await Wait(kHoverDelay);
  flight::SetEnabled(PlaneRenderer, true);
  flight::SetActive(Player, true);
  if (anim) anim->SetFloat("vSpeed", kHoverVSpeed);
  ClearTrail(RendererTrail);
  flight::SetActive(InvincibiltyHalo, true);
  flight::SetActive(Trail, true);
}

void PlaneMovement::Home() {
  LastPlane = StoredChoice(GetWorld(), LastPlane);
  if (LastPlane == kWrightChoice) return;
  TakeReferences();
  HideWreck(GetWorld());
  if (GMI) GMI->StopRoutine(GMI->StopCylinder);
  PlayerSeams::StopMagnet();
  if (GMI) {
    GMI->EarlyRestart = true;
    GMI->Dead = false;
    GMI->LightningMode = false;
    GMI->Fever = false;
    GMI->Boost = false;
    flight::SetActive(GMI->LightningAura, false);
    GMI->Score = 0;
    GMI->ScoreTierCounter = 0;
    if (GMI->InGameText) GMI->InGameText->SetText("");
    GMI->ScoreMultiplier = 1;
  }
  Object().SetActive(true);
  Object().SetLocalPosition(engine::Vec3(0));
  flight::SetEnabled(PlaneRenderer, false);
  Fly = false;
  StopSounds();
  flight::Freeze(Rigid);
  HideFlightParts();
  SetFloat = StartRoutine(WaitToSetFloat());
}

void PlaneMovement::Retry() {
  const int choice = StoredChoice(GetWorld(), 0);
  Fly = false;
  if (choice == kWrightChoice) return;
  TakeReferences();
  HideWreck(GetWorld());
  ClearTrail(RendererTrail);
  flight::SetActive(CollectionRadius, false);
  flight::SetEnabled(PlaneRenderer, false);
  Object().SetActive(true);
  // Back at the height a run starts from: where it died may be below the
  // view, and the retried run would end the moment it resumed.
  Object().SetLocalPosition(engine::Vec3(0));
  PlayerSeams::StopMagnet();
  StopRoutine(Respawnso);
  Respawnso = StartRoutine(Respawns());
}

engine::Routine PlaneMovement::Respawns() {
  // Every respawn restarts the score, the continue reward's too.
  if (GMI) {
    GMI->Score = 0;
    if (GMI->ScoreText) GMI->ScoreText->SetInt(GMI->Score);
    GMI->ScoreTierCounter = 0;
    if (GMI->InGameText) GMI->InGameText->SetText("");
    GMI->ScoreMultiplier = 1;
  }
  flight::SetActive(Trail, false);
  co_await Wait(kRespawnEffectsAt);

  if (GameManager* gm = GameManager::ManagerInstance) {
    gm->CylinderSpeed = 0;
    gm->StopRoutine(gm->StopCylinder);
    gm->EarlyRestart = false;
  }
  engine::World& world = GetWorld();
  engine::GameObject& self = Object();
  const engine::Vec3 at = self.Position();
  const engine::Quat facing = self.Rotation();
  if (RespawnParticleSystem) world.Instantiate(RespawnParticleSystem, at, facing, &self);
  if (PlayerRespawn) {
    engine::GameObject& model = world.Instantiate(
        PlayerRespawn, at + engine::Vec3(0, kRespawnModelHeight, 0), facing, &self);
    if (auto* r = model.GetComponentInChildren<engine::Renderer>())
      if (const engine::Material* colour = PlaneColour(GMI)) r->SetMaterial(*colour);
  }
  if (SFXSource && Respawn) SFXSource->PlayOneShot(Respawn);
  co_await Wait(kRespawnShowAfter);

  flight::SetEnabled(PlaneRenderer, true);
  flight::SetActive(Player, true);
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

void PlaneMovement::GravityControl() { flight::RestartGravityPause(instance, Gravity); }

engine::Routine PlaneMovement::GravityToggle() { return flight::GravityPause(Rigid); }

void PlaneMovement::Reflect(engine::Reflector& r) {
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
  r.Field("anim", anim);
  r.Field("Rigid", Rigid);
  r.Field("VerticalVelocity", VerticalVelocity);
  r.Field("Fly", Fly);
  r.Field("LastPlane", LastPlane);
  r.Field("PlaneRenderer", PlaneRenderer);
  r.Field("instance", instance);
  r.Field("Gravity", Gravity);
  r.Field("Respawnso", Respawnso);
  r.Field("StartInvincibilty", StartInvincibilty);
  r.Field("SetFloat", SetFloat);
  r.Field("GMI", GMI);
  // The body's state and where the plane is, for scripts that watch a flight.
  r.Value("velocity",
          [this] { return Rigid ? engine::ToJson(Rigid->velocity) : engine::Json(nullptr); });
  r.Value("useGravity",
          [this] { return Rigid ? engine::Json(Rigid->useGravity) : engine::Json(nullptr); });
  r.Value("isKinematic",
          [this] { return Rigid ? engine::Json(Rigid->isKinematic) : engine::Json(nullptr); });
  r.Value("position", [this] { return engine::ToJson(Object().Position()); });

  r.Op("Flap", this, &PlaneMovement::Flap);
  r.Op("NoFlap", this, &PlaneMovement::NoFlap);
  r.Op("StartGame", this, &PlaneMovement::StartGame);
  r.Op("StopGame", this, &PlaneMovement::StopGame);
  r.Op("StopOnDeath", this, &PlaneMovement::StopOnDeath);
  r.Op("Home", this, &PlaneMovement::Home);
  r.Op("Retry", this, &PlaneMovement::Retry);
  r.Op("GravityControl", this, &PlaneMovement::GravityControlOp);
}

}  // namespace game
