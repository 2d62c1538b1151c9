#pragma once
// The World owns every GameObject and runs the frame. One call, Tick(dt), runs:
//   1. input -> UI events        2. OnStart for newly live components
//   3. fixed physics steps (OnPhysicsStep, integrate, contacts)
//   4. OnFrame                   5. due repeating calls, then due routines
//   6. animators, then OnLateFrame, then trails
//   7. visibility (OnUnseen)     8. deferred destruction

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LiveList.h"
#include "engine/Routine.h"
#include "engine/Services.h"

namespace engine {

class Animator;
class AudioMixer;
class AudioSource;
class Camera;
class Collider;
class LightningBolt;
class ParticleSystem;
class Physics;
struct RenderSettings;
class Renderer;
class Rigidbody;
class TrailRenderer;
class UIElement;

struct FrameTime {
  float deltaTime = 0;            // this frame's scaled time (clamped, times timeScale)
  float unscaledDeltaTime = 0;    // this frame's real time, clamped at kMaxFrame
  float fixedDeltaTime = 0.02f;   // one physics step
  float timeScale = 1;
  double time = 0;                // scaled seconds since the world started
  double unscaledTime = 0;
  int64_t frameCount = 0;         // frames ticked so far, this one included
  int64_t stepCount = 0;          // physics steps begun so far, the running one included
  static constexpr float kMaxFrame = 0.1f;
};

// A name and a factory that builds a fresh object hierarchy.
struct ObjectTemplate {
  std::string name;
  std::function<GameObject&(World&)> build;
  explicit operator bool() const { return bool(build); }
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  FrameTime time;
  Services services;

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Copies a template: the copy is named "<name>(Clone)", placed at the world
  // position and rotation given, under parent (none: a root).
  GameObject& Instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr);
  // Destruction happens at the end of the frame (or at once outside a frame).
  void Destroy(GameObject& object);

  // Live objects only, in creation order.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  template <class T>
  T* FindComponent() const {
    for (const auto& o : objects_)
      if (o->IsLive())
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  const std::vector<GameObject*>& Roots() const { return roots_; }

  // While building, lifecycle calls are held back; the outermost EndBuild
  // delivers OnCreate to every live component, then OnEnable.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool Building() const { return buildDepth_ > 0; }

  void Tick(float dt);
  // Starts over as a new, empty world (every object destroyed as at teardown,
  // the clock at zero) that keeps its services: how a front end moves to
  // another session of the game. Never inside a frame.
  void Reset();
  bool InFrame() const { return inFrame_; }
  // True while the behaviours get their OnPhysicsStep calls of one step (not
  // during integration or contacts), so a behaviour can tell which of its
  // peers have already taken this step (compare time.stepCount).
  bool InPhysicsStep() const { return inPhysicsStep_; }

  // App lifecycle, from the platform.
  void AppPause(bool paused);
  void AppQuit();
  // The screen's width / height on every camera, what it draws and what it
  // sees (the front ends call it with the frame's shape; a playback with the
  // recording's).
  void SetCameraAspect(float aspect);

  Input& GetInput() { return input_; }
  const Input& GetInput() const { return input_; }
  Physics& GetPhysics() { return *physics_; }
  AudioMixer& Mixer() { return *mixer_; }
  RenderSettings& Look() { return *look_; }
  const RenderSettings& Look() const { return *look_; }
  Camera* mainCamera = nullptr;

  // Routines and repeating calls (components call these through their own API).
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component& owner);
  bool RoutineRunning(RoutineHandle handle) const;
  size_t RoutineCount() const;
  void AddRepeat(Component& owner, void (Component::*fn)(), float period);
  void CancelRepeatsOf(const Component& owner);
  // Repeating calls of the component that are not cancelled.
  size_t RepeatCountOf(const Component& owner) const;

  // Built-in registries, in attach order; systems and the renderer walk them.
  std::vector<Renderer*> renderers;
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<Animator*> animators;
  std::vector<AudioSource*> audioSources;
  std::vector<TrailRenderer*> trails;
  std::vector<ParticleSystem*> particles;
  std::vector<LightningBolt*> bolts;
  std::vector<UIElement*> uiElements;
  std::vector<Camera*> cameras;

  // What the frame walks: the built-ins that are live, in attach order, kept
  // where liveness changes (activation, enabling, destruction) so that no
  // frame visits an inactive pooled copy. Renderers stay listed after they
  // stop being live until the visibility pass has sent their OnUnseen.
  LiveList<Renderer> liveRenderers;
  LiveList<Collider> liveColliders;
  LiveList<Animator> liveAnimators;
  LiveList<TrailRenderer> liveTrails;
  // Puts item on list or takes it off; the built-ins call it from
  // LivenessChanged and Detached.
  template <class T>
  static void KeepListed(LiveList<T>& list, T& item, bool wanted) {
    Component& c = item;
    if (c.listed_ == wanted) return;
    c.listed_ = wanted;
    if (wanted)
      list.Insert(&item);
    else
      list.Remove(&item);
  }
  template <class T>
  static bool Listed(const T& item) {
    const Component& c = item;
    return c.listed_;
  }
  // Engine-internal: IsLive() of c may have changed; keeps the lists.
  void LivenessChanged(Component& c);

 private:
  friend class GameObject;
  friend class Component;
  friend struct WaitAwaiter;
  friend struct NextFrameAwaiter;

  struct RoutineSlot {
    uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle h{};
    bool running = false;
    bool cancelled = false;
  };
  struct RepeatSlot {
    Component* owner = nullptr;
    void (Component::*fn)() = nullptr;
    float period = 0;
    double next = 0;
    bool dead = false;
  };

  void Register(Component& c);
  void ComponentBecameLive(Component& c);
  void ComponentLostLiveness(Component& c);
  void Awaken(GameObject& root);
  void RunStarts();
  void RunRepeats();
  void RunRoutines();
  void Resume(size_t slot);
  void FlushDestroys();
  void DestroyNow(GameObject& o);
  // The frame's three hooks, each walked over its own list.
  enum FrameHook { kPhysicsStepHook, kFrameHook, kLateFrameHook, kFrameHooks };
  template <class Hook>
  void ForEachBehaviour(FrameHook which, Hook hook);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> behaviours_;
  LiveList<Component> liveBehaviours_;  // live behaviours, in attach order
  // Started and live at the last rebuild, per hook, less those whose class
  // was found to lack it.
  std::vector<Component*> active_[kFrameHooks];
  bool activeDirty_ = true;
  bool lacksLearned_[kFrameHooks] = {};
  std::vector<Component*> pendingStart_;
  std::vector<RoutineSlot> routines_;
  std::vector<RepeatSlot> repeats_;
  std::vector<GameObject*> destroyQueue_;
  uint64_t nextRoutineId_ = 1;
  uint32_t nextObjectId_ = 1;
  uint32_t nextComponentOrder_ = 1;
  int buildDepth_ = 0;
  bool inFrame_ = false;
  bool inPhysicsStep_ = false;
  bool behavioursDirty_ = false;
  bool routinesDirty_ = false;
  bool repeatsDirty_ = false;
  double physicsAccumulator_ = 0;
  Input input_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<RenderSettings> look_;
};

}  // namespace engine
