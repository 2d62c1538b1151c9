#pragma once
// What both planes' boost components share. A boost gate shoots the plane
// upwards, speeds up the tower and the orbit for 3 s, repaints the plane in
// the gate's colour and lets it smash what it touches; the streak's fever is
// the same rush for 6 s, after which the streak starts again. Speed-limiter
// zones press the rushing plane down so it stays in view. BoostAndShield and
// WrightBoostAndShield differ only in whose gravity they suspend, their
// collider field and their class-wide references.

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace game {

class GameManager;
class ObjectPooler;
class StageProgression;

class PlaneBoost : public engine::Component {
 public:
  // The rush of a boost or fever, and the normal values it hands back.
  static constexpr float kRushCylinderSpeed = 25.0f;
  static constexpr float kRushOrbitSpeed = 200.0f;
  static constexpr float kNormalCylinderSpeed = 10.0f;
  static constexpr float kNormalOrbitSpeed = 75.0f;
  static constexpr float kBoostTime = 3.0f;
  static constexpr float kFeverTime = 6.0f;
  // Upward pushes at the start (forces acting for one physics step).
  static constexpr float kBoostPush = 1500.0f;
  static constexpr float kFeverPush = 1300.0f;
  // Speed limiter: once on entering, then every physics step inside.
  static constexpr float kLimiterEnterPush = 50.0f;
  static constexpr float kLimiterStayPush = 70.0f;
  static constexpr int kSmashPulseMs = 5;

  // ---- fields both planes share, in declared order (the collider, the
  // colour index and the class-wide ones sit in the concrete classes) ----
  engine::Animator* PlayerAnimator = nullptr;     // plays "BreakCelebration"
  engine::Renderer* PlayerRenderer = nullptr;     // takes the gate's colour
  engine::SphereCollider* BoostRadius = nullptr;  // the boost sphere, on only while rushing
  engine::Rigidbody* PlaneRigid = nullptr;
  engine::RoutineHandle Boosto;                           // the boost last started; never cleared
  engine::ParticleSystem* ObstacleParticles = nullptr;    // nothing uses it
  engine::ParticleSystem* Burst = nullptr;                // played as a rush begins
  // A warm glow round the plane, shown exactly while the boost sphere is on,
  // so a rush reads after its first burst. Ours; may be empty.
  engine::GameObject* RushGlow = nullptr;
  engine::Renderer* ObstacleParticlesRenderer = nullptr;  // nothing uses it
  engine::AudioSource* BoostSource = nullptr;
  engine::AudioClipRef BoostExplosion;  // an obstacle smashed while boosting
  engine::AudioClipRef BoostInit;       // a boost or fever begins
  engine::AudioClipRef Celebration;     // on the shared effects source at a gate
  GameManager* GMI = nullptr;
  ObjectPooler* OPI = nullptr;
  StageProgression* SPI = nullptr;

  void OnStart() override;
  // A boost still running ends here (the plane is switched off, as at a
  // death), and so does a fever, whose routine could not end it any more.
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void Reflect(engine::Reflector& r) override;

  // Ends a running boost at once; a running fever goes on.
  void StopBoost();
  // The obstacle rule alone, for the boost sphere's relay: while a boost runs,
  // the touched obstacle is smashed (its own component scores it).
  void SmashWhileBoosting(engine::GameObject& obstacle);

  bool BoostRunning() const { return boostRunning_; }
  bool FeverRunning() const { return feverRunning_; }

  engine::Routine InitiateBoost();
  engine::Routine InitiateFever();

 protected:
  PlaneBoost() = default;
  // The plane's own three-second gravity pause.
  virtual void SuspendGravity() = 0;
  // The concrete class's class-wide fever handle.
  virtual engine::RoutineHandle& FeverHandle() = 0;
  // The concrete class's own fields, at their places in the declared order.
  virtual void ReflectCollider(engine::Reflector& r) = 0;
  virtual void ReflectColorIndex(engine::Reflector& r) { (void)r; }
  virtual void ReflectInstances(engine::Reflector& r) = 0;

  // The body of the class-wide FeverMode.
  void StartFever();

 private:
  void TakeReferences();
  void PickUpBoost(engine::GameObject& gate);
  void AdoptGateColour(const engine::GameObject& gate);
  void Smash(engine::GameObject& obstacle);
  void SetRush(bool on);
  void ShowSphere(bool on);  // the sphere and its glow together
  void Push(float upward);
  bool Rushing() const;

  // Set while the routine is between its first and last step, so a stop from
  // outside can tell a running rush from a handle that merely remains.
  bool boostRunning_ = false;
  bool feverRunning_ = false;
};

}  // namespace game
