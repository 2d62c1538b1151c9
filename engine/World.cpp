/*
 * Runs the frame loop and the life of objects: creation, the OnCreate, OnEnable and OnStart calls,
 * physics steps, timed callbacks, coroutines and teardown. Hooks can spawn, disable or destroy
 * while a list is being walked, so changes are recorded as flags or queue entries and applied at a
 * fixed later point: destruction at the end of Tick, dead routine and repeat slots after their own
 * pass, hook lists at the start of the next walk. Loops that call out to hooks go by index,
 * because the vectors may grow under them. Timed work compares against the scaled clock, which
 * Tick advances before anything else runs.
 */
#include "engine/World.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/FramePool.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
// A repeating call runs at most this often in one frame, so a tiny period
// cannot stall a frame.
constexpr int kMaxRepeatsPerFrame = 1000;
}  // namespace

World::World()
    : physics_(std::make_unique<Physics>(*this)),
      mixer_(std::make_unique<AudioMixer>()),
      look_(std::make_unique<RenderSettings>()) {
  // Room taken up front, so that spawning during play does not reallocate these lists until a
  // count passes its reserve.
  objects_.reserve(2048);
  behaviours_.reserve(1024);
  for (auto& list : active_) list.reserve(1024);
  pendingStart_.reserve(256);
  routines_.reserve(256);
  repeats_.reserve(256);
  destroyQueue_.reserve(64);
  // Routine frames: most routines are small and many run at once (fades,
  // cues, the stage bonus), so 32 of each size up to 256 bytes, and a few of
  // each size up to 1 KiB (about 50 KiB in all).
  FramePool::Prewarm(256, 32);
  FramePool::Prewarm(1024, 4);
}

World::~World() {
  // Tear down as if every object were destroyed, so class-wide references
  // reset and routines free their frames.
  inFrame_ = false;
  // With both flags cleared, a Destroy made by a teardown hook acts at once instead of waiting for
  // a flush that will not come.
  buildDepth_ = 0;
  for (auto& slot : routines_)
    if (slot.h) slot.h.destroy();
  routines_.clear();
  repeats_.clear();
  while (!roots_.empty()) DestroyNow(*roots_.back());
}

// Rebuilds the world at the same address, so references to the World itself stay good while
// pointers to its objects do not. The services are moved out first because the destructor would
// end them with the other members.
void World::Reset() {
  Services keep = std::move(services);
  this->~World();
  new (this) World();
  services = std::move(keep);
}

// The object joins objects_ at the end, which keeps that list in creation order for the Find
// calls. It starts live unless its parent is not.
GameObject& World::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++);
  GameObject& o = *owned;
  objects_.push_back(std::move(owned));
  o.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&o);
  o.TreeChanged();
  o.ChainChanged();
  o.live_ = parent ? parent->live_ : true;
  return o;
}

// The build depth holds back lifecycle calls while the factory runs, so OnCreate already sees the
// final name, parent and position. Inside an outer build the copy is left for the outermost
// EndBuild to awaken.
GameObject& World::Instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation, GameObject* parent) {
  BeginBuild();
  GameObject& o = tmpl.build(*this);
  o.SetName(tmpl.name + "(Clone)");
  if (parent) o.SetParent(parent, true);
  o.SetPositionAndRotation(position, rotation);
  // Lowered by hand rather than through EndBuild, which would walk every root; here just the new
  // subtree needs waking.
  --buildDepth_;
  if (buildDepth_ == 0) Awaken(o);
  return o;
}

void World::EndBuild() {
  assert(buildDepth_ > 0);
  if (--buildDepth_ > 0) return;
  // The size is read again on each pass, so roots added by a hook are reached too.
  for (size_t i = 0; i < roots_.size(); ++i) Awaken(*roots_[i]);
}

// Delivers the held-back calls for a subtree: OnCreate to all, then OnEnable.
void World::Awaken(GameObject& root) {
  // Gathers the components first and calls them afterwards, as hooks may change the tree. Children
  // are pushed in reverse so that the stack yields parents before children and siblings in order.
  // Inactive subtrees are skipped; their components get OnCreate when they first become live.
  std::vector<Component*> fresh;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->live_) continue;
    for (auto& c : o->components_)
      if (!c->created_) fresh.push_back(c.get());
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  // OnCreate asks just for a live object, so a disabled component gets it too, while OnEnable
  // below needs the component itself to be live. Both are checked again here because an earlier
  // hook may have switched something off.
  for (Component* c : fresh)
    if (!c->created_ && c->Object().IsLive()) {
      c->created_ = true;
      c->OnCreate();
    }
  for (Component* c : fresh)
    if (c->IsLive()) ComponentBecameLive(*c);
  // Objects that were live already but got new components while building.
  std::vector<GameObject*> all{&root};
  while (!all.empty()) {
    GameObject* o = all.back();
    all.pop_back();
    if (!o->live_) continue;
    for (auto& c : o->components_)
      if (c->IsLive() && !c->enableSent_) ComponentBecameLive(*c);
    for (GameObject* ch : o->children_) all.push_back(ch);
  }
}

void World::Register(Component& c) {
  c.order_ = nextComponentOrder_++;
  if (c.receivesFrameCalls_) {
    behaviours_.push_back(&c);
    liveBehaviours_.Reserve(behaviours_.size());
  }
  activeDirty_ = true;
}

// Behaviours are listed here; built-in components keep their own lists through their override.
void World::LivenessChanged(Component& c) {
  if (c.receivesFrameCalls_) {
    activeDirty_ = true;
    KeepListed(liveBehaviours_, c, c.IsLive());
  } else {
    c.LivenessChanged();
  }
}

void World::ComponentBecameLive(Component& c) {
  if (c.destroyed_) return;
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  // OnCreate may have disabled the component, hence the second look at IsLive. enableSent_ is set
  // before the call, so a nested activation cannot send OnEnable twice, and it pairs each OnEnable
  // with one OnDisable.
  if (!c.IsLive() || c.enableSent_) return;
  activeDirty_ = true;
  c.enableSent_ = true;
  c.OnEnable();
  // startQueued_ keeps a component that is switched off and on before its start from being queued
  // twice.
  if (!c.started_ && !c.startQueued_ && c.receivesFrameCalls_) {
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
  }
}

void World::ComponentLostLiveness(Component& c) {
  activeDirty_ = true;
  if (c.enableSent_) {
    c.enableSent_ = false;
    c.OnDisable();
  }
  // Routines end for good when their owner stops being live. Repeating calls stay registered and
  // resume with it, their missed calls dropped.
  StopRoutinesOf(c);
}

// A second call on the same object does nothing. Within a frame the object stays live, and Find
// still returns it, until the flush at the end of Tick.
void World::Destroy(GameObject& object) {
  if (object.pendingDestroy_) return;
  object.pendingDestroy_ = true;
  GameObject::FateChanged();
  if (inFrame_)
    destroyQueue_.push_back(&object);
  else
    DestroyNow(object);
}

void World::FlushDestroys() {
  // DestroyNow takes each object (and its queued children) off the queue, and
  // hooks may queue more: take from the front until it is empty.
  while (!destroyQueue_.empty()) DestroyNow(*destroyQueue_.front());
}

void World::DestroyNow(GameObject& o) {
  // Children first, so each goes with its own disable and destroy calls.
  while (!o.children_.empty()) DestroyNow(*o.children_.back());
  if (!o.pendingDestroy_) GameObject::FateChanged();
  o.pendingDestroy_ = true;
  // Liveness is cleared and the lists are updated before any OnDisable runs, so those hooks
  // already see the whole object as not live.
  if (o.live_) {
    o.live_ = false;
    for (auto& c : o.components_) LivenessChanged(*c);
    for (auto& c : o.components_) ComponentLostLiveness(*c);
  }
  for (auto& c : o.components_) {
    StopRoutinesOf(*c);
    CancelRepeatsOf(*c);
    // A component that never got OnCreate, such as one on an object that was never active, gets no
    // OnDestroy either.
    if (c->created_ && !c->destroyed_) c->OnDestroy();
    c->destroyed_ = true;
    if (c->receivesFrameCalls_) KeepListed(liveBehaviours_, *c, false);
    c->Detached();
  }
  // Raw pointers to these components must leave every list before the object is freed below.
  if (!o.components_.empty()) {
    activeDirty_ = true;
    for (auto& active : active_)
      active.erase(std::remove_if(active.begin(), active.end(),
                                  [&](Component* c) { return &c->Object() == &o; }),
                   active.end());
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                     [&](Component* c) { return &c->Object() == &o; }),
                      behaviours_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [&](Component* c) { return &c->Object() == &o; }),
                        pendingStart_.end());
  }
  auto& list = o.parent_ ? o.parent_->children_ : roots_;
  list.erase(std::remove(list.begin(), list.end(), &o), list.end());
  if (o.parent_) o.parent_->TreeChanged();
  // An object may be queued on its own and also die with its parent. Dropping its entry here keeps
  // FlushDestroys from touching freed memory and lets its loop end.
  for (auto& q : destroyQueue_)
    if (q == &o) q = nullptr;
  destroyQueue_.erase(std::remove(destroyQueue_.begin(), destroyQueue_.end(), nullptr), destroyQueue_.end());
  // Erasing the owning pointer frees the object and its components, so this comes last; o is
  // dangling afterwards.
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &o; });
  if (it != objects_.end()) objects_.erase(it);
}

// With duplicate names the object created first wins; null when no live object matches.
GameObject* World::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->live_ && o->name_ == name) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->live_ && o->tag_ == tag) return o.get();
  return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  for (const auto& o : objects_)
    if (o->live_ && o->tag_ == tag) out.push_back(o.get());
}

template <class Hook>
void World::ForEachBehaviour(FrameHook which, Hook hook) {
  // The walk covers the components that were started and live when the phase
  // began (so pooled, inactive objects cost nothing); each is checked again
  // before its call, since hooks switch objects on and off. A class without
  // the hook answers its first call with the empty default, which notes it;
  // the list then drops it, so later walks skip it (the call did nothing).
  static constexpr uint8_t kLacks[kFrameHooks] = {Component::kLacksPhysicsStep, Component::kLacksFrame,
                                                  Component::kLacksLateFrame};
  // Rebuilds all three lists at once. A change made during a walk just sets the flag, so a
  // component that starts or wakes meanwhile joins at the next walk, and the list being walked is
  // not altered.
  if (activeDirty_) {
    for (auto& active : active_) active.clear();
    for (Component* c : liveBehaviours_)
      if (c->started_ && c->IsLive())
        for (int h = 0; h < kFrameHooks; ++h)
          if (!(c->lacksHooks_ & kLacks[h])) active_[h].push_back(c);
    activeDirty_ = false;
    for (bool& learned : lacksLearned_) learned = false;
  }
  std::vector<Component*>& active = active_[which];
  const uint8_t lacks = kLacks[which];
  if (lacksLearned_[which]) {
    active.erase(std::remove_if(active.begin(), active.end(),
                                [lacks](const Component* c) { return (c->lacksHooks_ & lacks) != 0; }),
                 active.end());
    lacksLearned_[which] = false;
  }
  for (size_t i = 0; i < active.size(); ++i) {
    Component* c = active[i];
    if (c->gameObject_->IsLive() && c->enabled_ && !c->destroyed_) {
      // Notes only a lack discovered by this very call, so the list is filtered once per discovery
      // and not on each walk.
      const bool knewLack = (c->lacksHooks_ & lacks) != 0;
      hook(*c);
      if (!knewLack && (c->lacksHooks_ & lacks)) lacksLearned_[which] = true;
    }
  }
}

// Components queued by an OnStart are started in this same pass, since the size is read anew each
// time. One that is not live leaves the queue unstarted and is queued again when it next becomes
// live.
void World::RunStarts() {
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    c->startQueued_ = false;
    if (c->started_ || !c->IsLive()) continue;
    c->started_ = true;
    activeDirty_ = true;
    c->OnStart();
  }
  pendingStart_.clear();
}

void World::Tick(float dt) {
  // Written as a negated comparison so that NaN becomes 0 as well as negative values.
  if (!(dt >= 0)) dt = 0;
  if (dt > FrameTime::kMaxFrame) dt = FrameTime::kMaxFrame;
  inFrame_ = true;
  time.unscaledDeltaTime = dt;
  time.deltaTime = dt * time.timeScale;
  time.time += time.deltaTime;
  time.unscaledTime += dt;
  ++time.frameCount;

  ProcessInput(*this);  // 1
  RunStarts();          // 2

  // 3. Fixed steps of scaled time; a time scale of 0 runs none.
  physicsAccumulator_ += time.deltaTime;
  // The remainder carries over between frames. With frames of 0.0167 s and steps of 0.02 s, the
  // first frame runs no step, the second reaches 0.0333, runs one and keeps 0.0133. A step size of
  // 0 would loop forever, hence the test on step.
  const double step = time.fixedDeltaTime;
  while (physicsAccumulator_ + kTimeEpsilon >= step && step > 0) {
    physicsAccumulator_ -= step;
    ++time.stepCount;
    inPhysicsStep_ = true;
    ForEachBehaviour(kPhysicsStepHook, [](Component& c) { c.OnPhysicsStep(); });
    inPhysicsStep_ = false;
    physics_->Integrate(time.fixedDeltaTime);
    physics_->DetectAndDeliver();
  }

  ForEachBehaviour(kFrameHook, [](Component& c) { c.OnFrame(); });  // 4
  RunRepeats();                                          // 5
  RunRoutines();
  AdvanceAnimators(*this, time.deltaTime);               // 6
  ForEachBehaviour(kLateFrameHook, [](Component& c) { c.OnLateFrame(); });
  UpdateTrails(*this);
  UpdateVisibility(*this);  // 7
  // inFrame_ is still set here, so a Destroy made by a teardown hook is queued and handled by the
  // same flush.
  FlushDestroys();          // 8
  mixer_->FlushChanges(*this);
  inFrame_ = false;
}

// Walks all attached behaviours rather than the started ones, so a live component hears of the
// pause even before its OnStart.
void World::AppPause(bool paused) {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (behaviours_[i]->IsLive()) behaviours_[i]->OnAppPause(paused);
}

void World::SetCameraAspect(float aspect) {
  for (Camera* cam : cameras) cam->aspect = aspect;
}

void World::AppQuit() {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (behaviours_[i]->IsLive()) behaviours_[i]->OnAppQuit();
}

// ---- routines ----

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.mode = Routine::promise_type::Mode::Time;
  // Due in scaled time: a wait of 0.5 begun at 2.0 ends at 2.5 on the game clock, and not at all
  // while the time scale is 0. The frame number makes even a wait of 0 last until the next frame.
  p.due = p.world->time.time + double(seconds);
  p.suspendFrame = p.world->time.frameCount;
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.mode = Routine::promise_type::Mode::Frame;
  p.suspendFrame = p.world->time.frameCount;
}

// Takes over the coroutine frame, and destroys it when the owner is refused. The first step runs
// before this returns, so a short routine may already be finished when the caller gets its handle.
RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.Object().IsLive() || owner.destroyed_) {
    Log::Error("a routine cannot start on the inactive object " + owner.Object().Name());
    h.destroy();
    return {};
  }
  // Must be set before the first step, because the awaiters read the clock through it.
  h.promise().world = this;
  RoutineSlot slot;
  slot.id = nextRoutineId_++;
  slot.owner = &owner;
  slot.h = h;
  routines_.push_back(slot);
  const RoutineHandle handle{slot.id};
  Resume(routines_.size() - 1);
  return handle;
}

// Runs one step; ends the routine when it finished or was stopped meanwhile.
void World::Resume(size_t index) {
  // Marks the step as on the stack. A coroutine may be destroyed only while suspended, so a stop
  // arriving now sets cancelled, and the frame is freed below once the step returns.
  routines_[index].running = true;
  Routine::Handle h = routines_[index].h;
  h.resume();
  // The slot vector may have grown while the step ran: index again.
  RoutineSlot& slot = routines_[index];
  slot.running = false;
  if (h.done() || slot.cancelled) {
    h.destroy();
    slot.h = {};
    // The slot is emptied but not erased, since an outer Resume or the loop in RunRoutines may
    // still be using indices into the vector.
    routinesDirty_ = true;
  }
}

// A handle whose routine has ended matches no filled slot, so stopping it again is harmless.
void World::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  for (auto& slot : routines_) {
    if (slot.id != handle.id || !slot.h) continue;
    if (slot.running) {
      slot.cancelled = true;  // ends when the step on the stack suspends
    } else {
      slot.h.destroy();
      slot.h = {};
      routinesDirty_ = true;
    }
    return;
  }
}

void World::StopRoutinesOf(const Component& owner) {
  for (auto& slot : routines_) {
    if (slot.owner != &owner || !slot.h) continue;
    if (slot.running) {
      slot.cancelled = true;
    } else {
      slot.h.destroy();
      slot.h = {};
      routinesDirty_ = true;
    }
  }
}

// A cancelled routine counts as stopped even while its last step is still running.
bool World::RoutineRunning(RoutineHandle handle) const {
  for (const auto& slot : routines_)
    if (slot.id == handle.id) return bool(slot.h) && !slot.cancelled;
  return false;
}

size_t World::RoutineCount() const {
  size_t n = 0;
  for (const auto& slot : routines_)
    if (slot.h && !slot.cancelled) ++n;
  return n;
}

void World::RunRoutines() {
  const int64_t frame = time.frameCount;
  const double now = time.time;
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot& slot = routines_[i];
    if (!slot.h || slot.running) continue;
    const auto& p = slot.h.promise();
    // A routine that already ran a step this frame waits for the next one. This also passes over
    // routines started during this loop, which are appended to the same vector.
    if (p.suspendFrame >= frame) continue;
    if (p.mode == Routine::promise_type::Mode::Time && p.due > now + kTimeEpsilon) continue;
    Resume(i);
  }
  if (routinesDirty_) {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.h; }),
                    routines_.end());
    routinesDirty_ = false;
  }
}

// ---- repeating calls ----

void World::AddRepeat(Component& owner, void (Component::*fn)(), float period) {
  // A floor on the period keeps zero and negative values from being due forever.
  if (period < 1e-4f) period = 1e-4f;
  // Stored before the first call, so a callback that cancels its owner's repeats finds this one
  // too. That first call happens at once if the owner is live; the next is one period later.
  repeats_.push_back({&owner, fn, period, time.time + double(period), false});
  const size_t index = repeats_.size() - 1;
  if (owner.IsLive()) (owner.*fn)();
  (void)index;
}

void World::CancelRepeatsOf(const Component& owner) {
  for (auto& r : repeats_)
    if (r.owner == &owner && !r.dead) {
      // Only marked, as this may be called from inside a repeating call; RunRepeats erases the
      // slot after its loop.
      r.dead = true;
      repeatsDirty_ = true;
    }
}

size_t World::RepeatCountOf(const Component& owner) const {
  size_t n = 0;
  for (const auto& r : repeats_)
    if (r.owner == &owner && !r.dead) ++n;
  return n;
}

void World::RunRepeats() {
  const double now = time.time + kTimeEpsilon;
  for (size_t i = 0; i < repeats_.size(); ++i) {
    int guard = 0;
    // Catches up on missed calls: a period of 0.03 added at time 0 and first checked at 0.1 runs
    // for 0.03, 0.06 and 0.09, leaving 0.12 as next. Adding the period to the due time, not to the
    // clock, keeps the rhythm from drifting.
    while (!repeats_[i].dead && repeats_[i].next <= now && guard++ < kMaxRepeatsPerFrame) {
      RepeatSlot& r = repeats_[i];
      // Advanced before the call, because the callback may add a repeat and move the vector, which
      // leaves r dangling.
      r.next += r.period;
      // While the component is not live its calls are dropped, not saved up.
      if (r.owner->IsLive()) (r.owner->*(r.fn))();
    }
    // At the cap the remaining backlog is dropped and the schedule starts afresh from now;
    // otherwise it would carry into the following frames.
    if (guard >= kMaxRepeatsPerFrame && !repeats_[i].dead) repeats_[i].next = time.time + repeats_[i].period;
  }
  if (repeatsDirty_) {
    repeats_.erase(std::remove_if(repeats_.begin(), repeats_.end(), [](const RepeatSlot& r) { return r.dead; }),
                   repeats_.end());
    repeatsDirty_ = false;
  }
}

}  // namespace engine
