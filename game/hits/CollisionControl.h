#pragma once
// What a touch means for a plane. It is a colour game: an obstacle of the
// plane's own colour breaks and scores, any other kills, unless a protection
// holds. A lightning pick-up turns on ten seconds in which every obstacle is
// struck and broken. Mine blasts and flying out of the view kill as well.
//
// Both planes carry the same control (PaperPlaneCollisionControl and
// WrightCollisionControl); the few ways the second plane's differs are the
// `Twin` values its class passes in.

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace game {

class GameManager;
class ObjectPooler;

class CollisionControl : public engine::Component {
 public:
  // A lightning pick-up keeps the mode on this long from the latest one.
  static constexpr float kLightningTime = 10.0f;
  // A death jolts the picture hard enough to feel (only the drawing shakes:
  // what counts as seen holds still).
  static constexpr float kShakeMagnitude = 0.35f;
  static constexpr float kShakeTime = 0.4f;
  // What a death that no obstacle caused reads as: the bottom of the view
  // (the warning's red), a mine's blast.
  static constexpr engine::Color kOutOfViewColour{1.0f, 0.22f, 0.16f, 1};
  static constexpr engine::Color kBlastColour{1.0f, 0.55f, 0.1f, 1};
  static constexpr int kBreakPulseMs = 5;
  // A death with a continue offer needs fewer losses than this on the counter.
  static constexpr int kContinueLosses = 2;
  // Every third loss shows the interstitial; the second requests it.
  static constexpr int kInterstitialLoss = 3;
  static constexpr int kRequestLoss = 2;

  // ---- fields, in declared order; references are set by the scene ----
  engine::LightningBolt* LBSI = nullptr;  // starts at the plane; ends where it strikes
  engine::AudioSource* SFXSource = nullptr;
  engine::AudioClipRef Death;
  engine::AudioClipRef Celebration;
  engine::AudioClipRef lightningzap;
  engine::Animator* PlayerAnimator = nullptr;  // "BreakCelebration"
  engine::Renderer* PlayerRenderer = nullptr;  // painted with the colour picked at the first frame
  engine::ObjectTemplate ShredParticleSystem;
  engine::GameObject* InGameCanvas = nullptr;
  engine::GameObject* GameOverPanel = nullptr;
  engine::GameObject* GameCanvas = nullptr;
  engine::GameObject* DistanceLabel = nullptr;  // nothing reads it
  engine::GameObject* ContinueCanvas = nullptr;
  engine::GameObject* Player = nullptr;  // the plane's visible body
  engine::ObjectTemplate PlayerRagdoll;  // the wreck
  engine::Camera* Shake = nullptr;
  engine::Text* DistanceText = nullptr;  // nothing reads it
  engine::RoutineHandle Lightning;       // the running lightning mode
  engine::Color ObstacleColor{0};        // last colour given to the idle obstacle bursts
  GameManager* GMI = nullptr;
  ObjectPooler* OPI = nullptr;
  engine::RoutineHandle DistanceRoutine;  // nothing uses it
  // For the look: the colour of what killed the plane last (the obstacle's
  // own), and how many deaths this plane has had, so a watcher sees a new one.
  engine::Color KillColour{kOutOfViewColour};
  int Deaths = 0;

  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnUnseen() override;
  // A plane that left the view under a boost or fever dies once it ends.
  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;

  // The two ways a death goes: with the continue offer, or the end of the run.
  void ContinueCSC();
  void CallStopCylinder();
  // What a lightning pick-up does (for scripts and screenshots).
  void TakeLightning();
  // The lightning mode: on, ten seconds, off.
  engine::Routine LightningRoutine();

 protected:
  // What the second plane's control does differently.
  struct Twin {
    bool continueResetsRun;     // a continue drops the crystals and the streak
    int continuePulseMs;        // the continue's haptic pulse
    bool continueHidesPlayer;   // a continue also switches off `Player`
    bool logsDead;              // the end of a run writes "Dead"
    void (*stopOnDeath)();      // freezes this plane's flight
  };
  explicit CollisionControl(const Twin& twin) : twin_(twin) {}

 private:
  void TakeReferences();
  void DeathDecision(const engine::Color& cause);
  void ObstacleContact(engine::GameObject& obstacle);
  void BreakObstacle(engine::Vec3 at);
  void TintIdleBursts(const engine::Color& colour);
  // A fever is the same rush as a boost: it protects the plane like one.
  bool Rushing() const;
  void Pulse(int ms) const;
  void ResetRun();
  void LeaveWreckAndShreds(bool paintWreck);
  void Hide(engine::GameObject* o) const;
  // Every protection ends with the death it could not prevent.
  void EndProtections();

  Twin twin_;
  // The plane left the view while a rush kept it alive. "No camera sees it"
  // comes once, so without this the plane would fall for ever after the rush.
  bool leftViewRushing_ = false;
};

}  // namespace game
