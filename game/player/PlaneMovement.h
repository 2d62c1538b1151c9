#pragma once
// The paper plane's flight control. The plane never steers: it rides on the
// orbit rig, and this moves it only up and down through its rigid body. Held
// touch climbs, released touch sinks. It also plays the plane's part in the
// run's life: the start halo, the stop, the return to the menu and the respawn.

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace game {

class GameManager;

class PlaneMovement final : public engine::Component {
  SKY_COMPONENT(PlaneMovement)
 public:
  // ---- fields, in declared order; references are set by the scene ----
  engine::ObjectTemplate RespawnParticleSystem;    // burst created at the plane during a respawn
  engine::GameObject* CollectionRadius = nullptr;  // pick-up sensor, on only while flying
  engine::GameObject* Trail = nullptr;
  engine::GameObject* InvincibiltyHalo = nullptr;
  engine::GameObject* Player = nullptr;  // the plane's visible body
  engine::ObjectTemplate PlayerRespawn;  // the model shown above the plane while it respawns
  engine::TrailRenderer* RendererTrail = nullptr;
  engine::MeshCollider* PlaneCollider = nullptr;  // read by nobody here; the shape switch swaps it
  float playerSpeed = 0;  // upward impulse of each physics step while climbing
  engine::AudioSource* SFXSource = nullptr;
  engine::AudioSource* MagnetSource = nullptr;
  engine::AudioClipRef Respawn;
  engine::Animator* InvinzHalo = nullptr;     // bool "Flash"
  engine::Animator* anim = nullptr;           // float "vSpeed"; taken at the first frame
  engine::Rigidbody* Rigid = nullptr;         // taken at the first frame
  float VerticalVelocity = 0;                 // vertical speed clamped to -1..1
  bool Fly = false;                           // the touch is held
  int LastPlane = 0;                          // the stored choice as last read
  engine::Renderer* PlaneRenderer = nullptr;  // taken at the first frame
  static PlaneMovement* instance;
  static engine::RoutineHandle Gravity;  // the running gravity suspension
  engine::RoutineHandle Respawnso;       // the last respawn; never cleared once set
  engine::RoutineHandle StartInvincibilty;
  engine::RoutineHandle SetFloat;  // the last return to hover; nothing stops it
  GameManager* GMI = nullptr;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // Touch down: climb from rest. Nothing while the plane's object is inactive.
  void Flap();
  // Touch up: a small upward float, then sink.
  void NoFlap();
  // A run starts from the menu: physics on, start halo.
  void StartGame();
  // Leaving a run while alive: freeze, then return to hover.
  void StopGame();
  // At a death: freeze (the run state is the collision control's).
  void StopOnDeath();
  // Back to the menu after a death: reset the run's score state, put the plane back.
  void Home();
  // Respawn after a death, also the continue reward.
  void Retry();
  // Suspends the paper plane's gravity for 3 s; a second call restarts the wait.
  static void GravityControl();

  engine::Routine StartGames();
  engine::Routine WaitToSetFloat();
  engine::Routine Respawns();
  engine::Routine GravityToggle();

 private:
  // References the first frame takes; also taken on first use, so an
  // operation on a plane that was switched on this frame finds its body.
  void TakeReferences();
  // The parts StopGame and StopOnDeath share (sounds, physics, visible parts).
  void StopSounds();
  void HideFlightParts();
  void GravityControlOp() { GravityControl(); }
};

}  // namespace game
