#pragma once
// A plane's flight control. The plane never steers: it rides on the orbit
// rig, and this moves it only up and down through its rigid body. Held touch
// climbs, released touch sinks. It also plays the plane's part in the run's
// life: the start halo, the stop, the return to the menu and the respawn.
//
// Both planes carry it (PlaneMovement and WrightMovement); the ways the
// second plane's differs are the `Twin` values its class passes in. Each
// class keeps its own class-wide instance, gravity pause and collider type.

#include <vector>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace game {

class GameManager;

class Movement : public engine::Component {
 public:
  // ---- fields, in declared order; references are set by the scene ----
  engine::ObjectTemplate RespawnParticleSystem;    // burst created at the plane during a respawn
  engine::GameObject* CollectionRadius = nullptr;  // pick-up sensor, on only while flying
  engine::GameObject* Trail = nullptr;
  engine::GameObject* InvincibiltyHalo = nullptr;
  engine::GameObject* Player = nullptr;  // the plane's visible body
  engine::ObjectTemplate PlayerRespawn;  // the model shown above the plane while it respawns
  engine::TrailRenderer* RendererTrail = nullptr;
  float playerSpeed = 0;  // upward impulse of each physics step while climbing
  engine::AudioSource* SFXSource = nullptr;
  engine::AudioSource* MagnetSource = nullptr;
  engine::AudioClipRef Respawn;
  engine::Animator* InvinzHalo = nullptr;  // bool "Flash"
  // The biplane's further parts, switched on and off with PlaneRenderer.
  std::vector<engine::Renderer*> WrightRenderers;
  engine::Animator* anim = nullptr;           // float "vSpeed"; taken at the first frame
  engine::Rigidbody* Rigid = nullptr;         // taken at the first frame
  float VerticalVelocity = 0;                 // vertical speed clamped to -1..1
  bool Fly = false;                           // the touch is held
  int LastPlane = 0;                          // the stored choice as last read
  engine::Renderer* PlaneRenderer = nullptr;  // taken at the first frame
  engine::RoutineHandle Respawnso;            // the last respawn; never cleared once set
  engine::RoutineHandle StartInvincibilty;
  engine::RoutineHandle SetFloat;  // the last return to hover; nothing stops it
  GameManager* GMI = nullptr;

  void OnStart() override;
  void OnPhysicsStep() override;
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
  // Back to the menu after a death: put the plane back (the paper plane also
  // resets the run's modes and score).
  void Home();
  // Respawn after a death, also the continue reward.
  void Retry();

  engine::Routine StartGames();
  engine::Routine WaitToSetFloat();
  engine::Routine Respawns();
  engine::Routine GravityToggle();

 protected:
  // What the second plane's control does differently.
  struct Twin {
    bool wright;                // flies when the stored choice is the Wright Flyer's
    bool startShowsBody;        // a run's start switches the plane's renderer on
    bool stopEndsStartHalo;     // leaving a run cuts the start halo short
    bool tidiesTheRun;          // Home and Retry clear the wreck; Home resets the run's state
    bool retryEndsLastRespawn;  // a retry stops the respawn before it
    bool respawnResetsScore;    // a respawn (the continue's too) restarts the score
    bool respawnShowsModel;     // a respawn shows PlayerRespawn above the plane
    bool showsPlayer;           // a hover or respawn switches `Player` back on
    bool hoverFlagsRestart;     // the return to hover marks an early restart at once
    const char* gravityOp;      // the console's name of the gravity pause
    void (*gravityControl)();   // the class-wide gravity pause
  };
  explicit Movement(const Twin& twin) : twin_(twin) {}

  // The per-frame update: vertical speed and the climb animation.
  void FeedClimb();
  // The fields the twins type or keep class-wide, in their place in the list.
  virtual void ReflectCollider(engine::Reflector& r) = 0;
  virtual void ReflectClassWide(engine::Reflector& r) = 0;

 private:
  // References the first frame takes; also taken on first use, so an
  // operation on a plane that was switched on this frame finds its body.
  void TakeReferences();
  // The parts StopGame and StopOnDeath share (sounds, physics, visible parts).
  void StopSounds();
  void HideFlightParts();
  void SetRenderersEnabled(bool enabled);
  // Whether the stored choice is this plane.
  bool Flies(int choice) const;
  void GravityControlOp() { twin_.gravityControl(); }

  Twin twin_;
};

}  // namespace game
