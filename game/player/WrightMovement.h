#pragma once
// The second plane's flight control: the paper plane's twin, with its own
// class-wide references. It differs where the biplane does: several renderers
// switched together, no respawn model, the score kept through a respawn, and
// the climb animation fed after every other per-frame update.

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

class WrightMovement final : public engine::Component {
  SKY_COMPONENT(WrightMovement)
 public:
  // ---- fields, in declared order; references are set by the scene ----
  engine::ObjectTemplate RespawnParticleSystem;
  engine::GameObject* CollectionRadius = nullptr;
  engine::GameObject* Trail = nullptr;
  engine::GameObject* InvincibiltyHalo = nullptr;
  engine::GameObject* Player = nullptr;  // read by nobody here
  engine::ObjectTemplate PlayerRespawn;  // read by nobody here: the biplane shows no model
  engine::TrailRenderer* RendererTrail = nullptr;
  engine::BoxCollider* PlaneCollider = nullptr;  // read by nobody here
  float playerSpeed = 0;
  engine::AudioSource* SFXSource = nullptr;
  engine::AudioSource* MagnetSource = nullptr;
  engine::AudioClipRef Respawn;
  engine::Animator* InvinzHalo = nullptr;
  // The biplane's further parts, switched on and off with PlaneRenderer.
  std::vector<engine::Renderer*> WrightRenderers;
  engine::Animator* anim = nullptr;
  engine::Rigidbody* Rigid = nullptr;
  bool Fly = false;
  float VerticalVelocity = 0;
  int LastPlane = 0;
  engine::Renderer* PlaneRenderer = nullptr;
  static WrightMovement* instance;
  static engine::RoutineHandle Gravity;
  engine::RoutineHandle Respawnso;
  engine::RoutineHandle StartInvincibilty;
  GameManager* GMI = nullptr;

  void OnCreate() override;
  void OnStart() override;
  void OnLateFrame() override;
  void OnPhysicsStep() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  void Flap();
  void NoFlap();
  void StartGame();
  void StopGame();
  void StopOnDeath();
  void Home();
  void Retry();
  // Suspends the second plane's gravity for 3 s; a second call restarts the wait.
  static void WrightGravityControl();

  engine::Routine StartGames();
  engine::Routine WaitToSetFloat();
  engine::Routine Respawns();
  engine::Routine GravityToggle();

 private:
  void TakeReferences();
  void SetRenderersEnabled(bool enabled);
  void StopSounds();
  void HideFlightParts();
  void GravityControlOp() { WrightGravityControl(); }
};

}  // namespace game
