#pragma once
// The base of every behaviour in the game. A component lives on one GameObject
// and gets the lifecycle calls of the frame in the order World::Tick documents.
// Every hook is empty by default; override only what you need.

#include <cstdint>
#include <string_view>

#include "engine/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Reflector;
class World;

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The class name the console addresses ("GameManager").
  virtual std::string_view ClassName() const = 0;
  // Registers fields and operations by name for the console.
  virtual void Reflect(Reflector& r);

  // At creation; for an object created inactive, at its first activation.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  // Once, at the start of the first frame in which the component is live.
  virtual void OnStart() {}
  // The empty defaults of the next three note that the class has no such
  // hook, so the frame stops walking it for that call: an override must not
  // call the base version.
  // Each fixed 0.02 s step of scaled time, before bodies integrate.
  virtual void OnPhysicsStep() { lacksHooks_ |= kLacksPhysicsStep; }
  virtual void OnFrame() { lacksHooks_ |= kLacksFrame; }
  virtual void OnLateFrame() { lacksHooks_ |= kLacksLateFrame; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  virtual void OnCollisionEnter(Collider& other) { (void)other; }
  virtual void OnCollisionStay(Collider& other) { (void)other; }
  virtual void OnCollisionExit(Collider& other) { (void)other; }
  // A renderer on this object was seen by the main camera and no longer is.
  virtual void OnUnseen() {}
  virtual void OnAppPause(bool paused) { (void)paused; }
  virtual void OnAppQuit() {}

  GameObject& Object() const { return *gameObject_; }
  World& GetWorld() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on a live object: the component receives calls.
  bool IsLive() const;
  template <class T>
  T* GetComponent() const;
  // Rises in attach order across the world; the live lists keep this order.
  uint32_t Order() const { return order_; }

  // Runs the routine's first step now; the routine then belongs to this component
  // and ends for good when this component's object stops being live.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls fn now and then every period seconds of scaled time, as often as
  // periods have passed, while the component is live.
  template <class C>
  void Repeat(void (C::*fn)(), float period) {
    RepeatImpl(static_cast<void (Component::*)()>(fn), period);
  }
  void CancelRepeats();

  static WaitAwaiter Wait(float seconds) { return WaitAwaiter{seconds}; }
  static NextFrameAwaiter NextFrame() { return {}; }

 protected:
  // Built-in engine components (renderers, colliders, UI...) pass false: they
  // get no per-frame or contact calls, which keeps the frame walk short.
  explicit Component(bool receivesFrameCalls = true) : receivesFrameCalls_(receivesFrameCalls) {}
  // Engine-internal bookkeeping for built-ins: called right after the
  // component is attached, and before it is destroyed.
  virtual void Attached() {}
  virtual void Detached() {}
  // Engine-internal: IsLive() may have changed (the object or an ancestor was
  // switched, the component enabled or disabled). Built-ins that keep a list
  // of what is live update it here; no game code runs.
  virtual void LivenessChanged() {}

 private:
  friend class GameObject;
  friend class World;
  void RepeatImpl(void (Component::*fn)(), float period);

  GameObject* gameObject_ = nullptr;
  uint32_t order_ = 0;
  bool enabled_ = true;
  bool receivesFrameCalls_ = true;
  bool created_ = false;    // OnCreate delivered
  bool enableSent_ = false; // OnEnable delivered without a matching OnDisable
  bool started_ = false;    // OnStart delivered
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool listed_ = false;  // on its live list (World::KeepListed)
  // Which of the frame's hooks the default answered: the class lacks them.
  static constexpr uint8_t kLacksPhysicsStep = 1, kLacksFrame = 2, kLacksLateFrame = 4;
  uint8_t lacksHooks_ = 0;
};

// Declares ClassName() for a component class.
#define SKY_COMPONENT(Name)                                            \
 public:                                                               \
  static constexpr std::string_view StaticClassName() { return #Name; } \
  std::string_view ClassName() const override { return #Name; }         \
                                                                       \
 private:

}  // namespace engine

#include "engine/GameObject.h"
