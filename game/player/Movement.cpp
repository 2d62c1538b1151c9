/*
 * Turns touches and run transitions into the state of a plane's body, looks and sounds. Flap and
 * NoFlap set Fly and the vertical speed, and each physics step turns Fly into forces. The
 * transitions freeze or free the body at once and leave the delayed part to routines, whose
 * handles are kept so that a later transition can stop them. The flags in twin_ select where the
 * two planes differ.
 */
#include "game/player/Movement.h"

#include "engine/Reflect.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/player/Flight.h"
#include "game/core/Seams.h"

namespace game {

using namespace flight;

// Fills only the references that are still null, so the transitions also work before OnStart has
// run; OnStart looks them all up afresh.
void Movement::TakeReferences() {
  if (!GMI) GMI = GameManager::ManagerInstance;
  if (!Rigid) Rigid = GetComponent<engine::Rigidbody>();
  if (!anim) anim = GetComponent<engine::Animator>();
  if (!PlaneRenderer) PlaneRenderer = flight::PlaneLook(Object());
}

void Movement::OnStart() {
  GMI = GameManager::ManagerInstance;
  Rigid = GetComponent<engine::Rigidbody>();
  anim = GetComponent<engine::Animator>();
  PlaneRenderer = flight::PlaneLook(Object());
  // Gravity stays off until StartGame, or the end of a respawn, turns it on through SetPhysics.
  if (Rigid) Rigid->useGravity = false;
  flight::SetActive(CollectionRadius, false);
  LastPlane = StoredChoice(GetWorld(), LastPlane);
}

// The clamped speed is the animator's target, not its immediate value: falling at -7 stores -1 in
// VerticalVelocity, and "vSpeed" then eases towards -1.
void Movement::FeedClimb() {
  VerticalVelocity = ClampedVerticalSpeed(Rigid);
  DampVSpeed(anim, VerticalVelocity, GetWorld().time.deltaTime);
}

// Fly is read only here, so a press and release between two physics steps adds no climb force;
// only the speed set by NoFlap remains.
void Movement::OnPhysicsStep() {
  ApplyForces(Object(), Rigid, GMI, Fly, playerSpeed, GetWorld().time.timeScale);
}

void Movement::SetRenderersEnabled(bool enabled) {
  flight::SetEnabled(PlaneRenderer, enabled);
  for (engine::Renderer* r : WrightRenderers) flight::SetEnabled(r, enabled);
}

// Choice 5 makes the right side true, so the plane with twin_.wright set flies. Any other choice,
// such as 0 or 3, makes it false and picks the other plane, so exactly one of the two answers
// true.
bool Movement::Flies(int choice) const { return twin_.wright == (choice == kWrightChoice); }

void Movement::Flap() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  Fly = true;
  // A climb always starts from rest.
  SetVerticalSpeed(Rigid, 0);
}

// The speed is replaced, not added to: a plane climbing at 6 leaves here at 0.8, and sinks from
// there once the steps see Fly false.
void Movement::NoFlap() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  SetVerticalSpeed(Rigid, kReleaseFloat);
  Fly = false;
}

void Movement::StartGame() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  if (twin_.startShowsBody) flight::SetEnabled(PlaneRenderer, true);
  SetPhysics(Rigid, true, false);
  flight::SetActive(CollectionRadius, true);
  StartInvincibilty = StartRoutine(StartGames());
}

// Stopping this during the wait skips the last two lines and leaves the halo flashing, so whoever
// stops it must hide the halo, as HideFlightParts does, or start the routine again.
engine::Routine Movement::StartGames() {
  flight::SetActive(InvincibiltyHalo, true);
  SetBool(InvinzHalo, "Flash", true);
  co_await Wait(kHaloTime);
  SetBool(InvinzHalo, "Flash", false);
  flight::SetActive(InvincibiltyHalo, false);
}

void Movement::StopSounds() {
  if (SFXSource) SFXSource->Stop();
  if (MagnetSource) MagnetSource->Stop();
}

// WaitToSetFloat brings the halo and trail back for the hover, but the collection radius stays off
// until StartGame or the end of a respawn.
void Movement::HideFlightParts() {
  flight::SetActive(CollectionRadius, false);
  flight::SetActive(InvincibiltyHalo, false);
  SetBool(InvinzHalo, "Flash", true);
  flight::SetActive(Trail, false);
}

void Movement::StopGame() {
  if (!Object().ActiveSelf()) return;
  TakeReferences();
  if (twin_.stopEndsStartHalo) StopRoutine(StartInvincibilty);
  StopSounds();
  if (GMI) {
    GMI->Dead = false;
    GMI->EarlyRestart = true;
  }
  flight::Freeze(Rigid);
  HideFlightParts();
  // A respawn left waiting would later switch gravity and the collection radius back on under the
  // frozen plane.
  StopRoutine(Respawnso);
  SetFloat = StartRoutine(WaitToSetFloat());
}

// Unlike StopGame, this leaves the manager's flags alone and starts no hover, so the plane stays
// frozen until a later transition moves it on.
void Movement::StopOnDeath() {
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

// Restores only the looks after half a second. The body stays frozen, so the plane hovers until
// StartGame frees it.
engine::Routine Movement::WaitToSetFloat() {
  if (twin_.hoverFlagsRestart && GMI) GMI->EarlyRestart = true;
  co_await Wait(kHoverDelay);
  SetRenderersEnabled(true);
  if (twin_.showsPlayer) flight::SetActive(Player, true);
  if (anim) anim->SetFloat("vSpeed", kHoverVSpeed);
  // Cleared before the trail is shown, or points left from the last flight could draw a streak to
  // the new position.
  ClearTrail(RendererTrail);
  flight::SetActive(InvincibiltyHalo, true);
  flight::SetActive(Trail, true);
}

// The plane that was not chosen returns early, with only its LastPlane brought up to date.
void Movement::Home() {
  LastPlane = StoredChoice(GetWorld(), LastPlane);
  if (!Flies(LastPlane)) return;
  TakeReferences();
  if (twin_.tidiesTheRun) HideWreck(GetWorld());
  if (GMI) GMI->StopRoutine(GMI->StopCylinder);
  Seams::StopMagnet();
  if (GMI) {
    GMI->EarlyRestart = true;
    GMI->Dead = false;
    if (twin_.tidiesTheRun) {
      GMI->LightningMode = false;
      GMI->Fever = false;
      GMI->Boost = false;
      flight::SetActive(GMI->LightningAura, false);
      GMI->Score = 0;
      GMI->ScoreTierCounter = 0;
      if (GMI->InGameText) GMI->InGameText->SetText("");
      GMI->ScoreMultiplier = 1;
    }
  }
  Object().SetActive(true);
  Object().SetLocalPosition(engine::Vec3(0));
  // Hidden here and shown again by WaitToSetFloat, so the plane is out of sight for half a second
  // after the move.
  SetRenderersEnabled(false);
  Fly = false;
  StopSounds();
  flight::Freeze(Rigid);
  HideFlightParts();
  // Home in the middle of a retry's respawn (from the pause panel): the run
  // flow's return ends its sequence, and the plane's goes with it, or it
  // would stop the menu's tower and drop the plane out of the view there.
  StopRoutine(Respawnso);
  SetFloat = StartRoutine(WaitToSetFloat());
}

void Movement::Retry() {
  const int choice = StoredChoice(GetWorld(), 0);
  Fly = false;
  if (!Flies(choice)) return;
  TakeReferences();
  if (twin_.tidiesTheRun) HideWreck(GetWorld());
  ClearTrail(RendererTrail);
  flight::SetActive(CollectionRadius, false);
  // The plane stays unseen until the last part of Respawns, 1 + 2 = 3 seconds after the retry.
  SetRenderersEnabled(false);
  Object().SetActive(true);
  // Back at the height a run starts from: where it died may be below the
  // view, and the retried run would end the moment it resumed.
  Object().SetLocalPosition(engine::Vec3(0));
  Seams::StopMagnet();
  // Without this, two quick retries run two respawns side by side.
  if (twin_.retryEndsLastRespawn) StopRoutine(Respawnso);
  Respawnso = StartRoutine(Respawns());
}

// Runs in three parts: the score reset at once, the effects at 1 s, and the plane's return at 3 s.
// Everything after a wait is skipped if the handle is stopped, so nothing may rely on the later
// parts having run.
engine::Routine Movement::Respawns() {
  // Without the reset, a continue keeps what the run had.
  if (twin_.respawnResetsScore && GMI) {
    GMI->Score = 0;
    if (GMI->ScoreText) GMI->ScoreText->SetInt(GMI->Score);
    GMI->ScoreTierCounter = 0;
    if (GMI->InGameText) GMI->InGameText->SetText("");
    GMI->ScoreMultiplier = 1;
  }
  flight::SetActive(Trail, false);
  co_await Wait(kRespawnEffectsAt);

  // Stops the tower's slide for the respawn; nothing later in this routine sets it going again.
  if (GameManager* gm = GameManager::ManagerInstance) {
    gm->CylinderSpeed = 0;
    gm->StopRoutine(gm->StopCylinder);
    gm->EarlyRestart = false;
  }
  engine::World& world = GetWorld();
  engine::GameObject& self = Object();
  // Read after the wait, so the effects appear where the plane is now. With the plane at height
  // 18, the model appears at 20.
  const engine::Vec3 at = self.Position();
  const engine::Quat facing = self.Rotation();
  if (RespawnParticleSystem) world.Instantiate(RespawnParticleSystem, at, facing, &self);
  if (twin_.respawnShowsModel && PlayerRespawn) {
    engine::GameObject& model = world.Instantiate(
        PlayerRespawn, at + engine::Vec3(0, kRespawnModelHeight, 0), facing, &self);
    // When the palette index is out of range PlaneColour gives null, and the model keeps the
    // material it came with.
    if (auto* r = model.GetComponentInChildren<engine::Renderer>())
      if (const engine::Material* colour = PlaneColour(GMI)) r->SetMaterial(*colour);
  }
  if (SFXSource && Respawn) SFXSource->PlayOneShot(Respawn);
  co_await Wait(kRespawnShowAfter);

  SetRenderersEnabled(true);
  if (twin_.showsPlayer) flight::SetActive(Player, true);
  ClearTrail(RendererTrail);
  flight::SetActive(Trail, true);
  flight::SetActive(CollectionRadius, true);
  // Left until both waits are over; any sooner and the plane would fall while still hidden.
  SetPhysics(Rigid, true, false);
  // Every reappearance gets the start halo, a retry's as a continue's: what
  // the plane comes back into is cleared rather than fatal.
  StopRoutine(StartInvincibilty);
  StartInvincibilty = StartRoutine(StartGames());
  if (GMI) GMI->ContinueInvincibilty = false;
}

// Only makes the routine; RestartGravityPause starts it and stops the previous one. With calls at
// 0 s and 1 s, gravity returns at 4 s, not 3 s.
engine::Routine Movement::GravityToggle() { return flight::GravityPause(Rigid); }

void Movement::Reflect(engine::Reflector& r) {
  r.Value("RespawnParticleSystem", [this] { return flight::TemplateName(RespawnParticleSystem); });
  r.Field("CollectionRadius", CollectionRadius);
  r.Field("Trail", Trail);
  r.Field("InvincibiltyHalo", InvincibiltyHalo);
  r.Field("Player", Player);
  r.Value("PlayerRespawn", [this] { return flight::TemplateName(PlayerRespawn); });
  r.Field("RendererTrail", RendererTrail);
  ReflectCollider(r);
  r.Field("playerSpeed", playerSpeed);
  r.Field("SFXSource", SFXSource);
  r.Field("MagnetSource", MagnetSource);
  r.Field("Respawn", Respawn);
  r.Field("InvinzHalo", InvinzHalo);
  // The console lists each plane's fields as they always stood.
  if (twin_.wright) r.Field("WrightRenderers", WrightRenderers);
  r.Field("anim", anim);
  r.Field("Rigid", Rigid);
  // This line and its counterpart after Fly exclude each other, so the field is listed once, in
  // the place that belongs to this plane.
  if (!twin_.wright) r.Field("VerticalVelocity", VerticalVelocity);
  r.Field("Fly", Fly);
  if (twin_.wright) r.Field("VerticalVelocity", VerticalVelocity);
  r.Field("LastPlane", LastPlane);
  r.Field("PlaneRenderer", PlaneRenderer);
  ReflectClassWide(r);
  r.Field("Respawnso", Respawnso);
  r.Field("StartInvincibilty", StartInvincibilty);
  if (!twin_.wright) r.Field("SetFloat", SetFloat);
  r.Field("GMI", GMI);
  // The body's state and where the plane is, for scripts that watch a flight.
  r.Value("velocity",
          [this] { return Rigid ? engine::ToJson(Rigid->velocity) : engine::Json(nullptr); });
  r.Value("useGravity",
          [this] { return Rigid ? engine::Json(Rigid->useGravity) : engine::Json(nullptr); });
  r.Value("isKinematic",
          [this] { return Rigid ? engine::Json(Rigid->isKinematic) : engine::Json(nullptr); });
  r.Value("position", [this] { return engine::ToJson(Object().Position()); });

  r.Op("Flap", this, &Movement::Flap);
  r.Op("NoFlap", this, &Movement::NoFlap);
  r.Op("StartGame", this, &Movement::StartGame);
  r.Op("StopGame", this, &Movement::StopGame);
  r.Op("StopOnDeath", this, &Movement::StopOnDeath);
  r.Op("Home", this, &Movement::Home);
  r.Op("Retry", this, &Movement::Retry);
  // The name of this operation comes from twin_, so a script must use the one that belongs to the
  // plane it addresses.
  r.Op(twin_.gravityOp, this, &Movement::GravityControlOp);
}

}  // namespace game
