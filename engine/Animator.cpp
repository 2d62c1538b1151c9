#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {

namespace {

// Float sums of 60 fps steps land a hair either side of round times; shifting
// every window by this much makes "the frame that reaches 0.5 s" the 30th one
// without letting any time fall into two windows.
constexpr float kTimeSlack = 1e-5f;
// A huge step over a tiny loop skips whole loops instead of firing them all.
constexpr int kMaxLoopsPerAdvance = 64;

// Clamps an event into its state, so one set at 2 s in a 1.5 s state fires at the end instead of
// being lost.
float EventTime(float t, float length) {
  return t < 0 ? 0 : (t > length ? length : t);
}

// Needs at least one key, in ascending time order. Outside the keys the nearest end value holds;
// between them it blends linearly: values 1 at 0 s and 3 at 0.5 s give 1.5 at 0.125 s. Where two
// keys share a time, the later one wins from that time on.
Vec4 Sample(const std::vector<AnimKey>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t >= keys[i].time) continue;
    const AnimKey& a = keys[i - 1];
    const AnimKey& b = keys[i];
    const float span = b.time - a.time;
    if (!(span > 0)) return b.value;
    return glm::mix(a.value, b.value, (t - a.time) / span);
  }
  return keys.back().value;
}

using AlphaTarget = AnimTrack::Memo::AlphaTarget;

void SetAlpha(const AlphaTarget& t, float alpha) {
  switch (t.kind) {
    case AlphaTarget::Kind::Image:
      static_cast<Image*>(t.component)->color.w = alpha;
      break;
    case AlphaTarget::Kind::Text:
      static_cast<Text*>(t.component)->color.w = alpha;
      break;
    case AlphaTarget::Kind::Renderer:
      // The first write copies the material.
      static_cast<Renderer*>(t.component)->GetMaterial().baseColor.w = alpha;
      break;
  }
}

// Visits every Image, Text and Renderer of the tree, parents first, in
// component order.
template <class Visit>
void ForEachAlphaTarget(const GameObject& o, Visit&& visit) {
  for (const auto& c : o.Components()) {
    if (dynamic_cast<Image*>(c.get()))
      visit(AlphaTarget{AlphaTarget::Kind::Image, c.get()});
    else if (dynamic_cast<Text*>(c.get()))
      visit(AlphaTarget{AlphaTarget::Kind::Text, c.get()});
    else if (dynamic_cast<Renderer*>(c.get()))
      visit(AlphaTarget{AlphaTarget::Kind::Renderer, c.get()});
  }
  for (const GameObject* child : o.Children()) ForEachAlphaTarget(*child, visit);
}

// The targets are found once per shape of the tree, not at each write: the
// casts are the costly part, and panels fade for many frames unchanged.
void SetAlphaInTree(const AnimTrack& track, GameObject& o, float alpha) {
  AnimTrack::Memo& memo = track.memo;
  if (memo.tree != &o || memo.treeStamp != o.TreeStamp()) {
    int n = 0;
    ForEachAlphaTarget(o, [&](const AlphaTarget& t) {
      if (n < AnimTrack::Memo::kMaxAlphaTargets) memo.alphaTargets[n] = t;
      ++n;
    });
    memo.alphaCount = n <= AnimTrack::Memo::kMaxAlphaTargets ? n : -1;
    memo.tree = &o;
    memo.treeStamp = o.TreeStamp();
  }
  if (memo.alphaCount < 0) {
    ForEachAlphaTarget(o, [alpha](const AlphaTarget& t) { SetAlpha(t, alpha); });
    return;
  }
  for (int i = 0; i < memo.alphaCount; ++i) SetAlpha(memo.alphaTargets[i], alpha);
}

bool SameBits(float a, float b) {
  uint32_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// EulerDeg, with the turn about each axis built again only when its angle
// changed (to the bit, so -0 and 0 are told apart): a spinning pick-up turns
// about one axis, a held pose about none. The product is taken as EulerDeg
// takes it, so the result is the same.
Quat TurnOf(const AnimTrack& track, Vec3 euler) {
  AnimTrack::Memo& memo = track.memo;
  static constexpr Vec3 kAxes[3] = {kRight, kUp, kForward};
  for (int i = 0; i < 3; ++i)
    if (!memo.hasTurn || !SameBits(memo.euler[i], euler[i]))
      memo.turns[i] = glm::angleAxis(glm::radians(euler[i]), kAxes[i]);
  memo.euler = euler;
  memo.hasTurn = true;
  return memo.turns[1] * memo.turns[0] * memo.turns[2];
}

}  // namespace

AnimState& Animator::AddState(std::string name, float length, bool loop) {
  AnimState s;
  s.name = std::move(name);
  s.length = length;
  s.loop = loop;
  states.push_back(std::move(s));
  return states.back();
}

// Restarts from time 0 even if the state is already current. An unknown name only logs an error,
// and the current state carries on. With duplicate names the first one added is played.
void Animator::Play(std::string_view state) {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name != state) continue;
    current_ = int(i);
    stateTime_ = 0;
    fresh_ = true;
    finished_ = false;
    ++playCount_;
    return;
  }
  Log::Error("Animator on " + Object().Name() + " has no state \"" + std::string(state) + "\"");
}

std::string_view Animator::CurrentState() const {
  if (current_ < 0 || size_t(current_) >= states.size()) return {};
  return states[size_t(current_)].name;
}

// Use the pointer at once: adding a parameter may move the list's entries.
Animator::FloatParam* Animator::FindFloat(std::string_view name) {
  for (auto& p : floats_)
    if (p.name == name) return &p;
  return nullptr;
}

Animator::BoolParam* Animator::FindBool(std::string_view name) {
  for (auto& p : bools_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
  FloatParam* p = FindFloat(name);
  if (!p) {
    floats_.push_back({std::string(name), value, 0});
    return;
  }
  p->value = value;
  // Drops leftover damping speed, so a later damped call starts from rest at this value.
  p->velocity = 0;
}

// Moves the value part of the way to the target on each call, keeping the speed in the parameter
// between calls. A missing parameter starts at 0, and a zero, negative or NaN deltaTime leaves the
// value as it is.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  FloatParam* p = FindFloat(name);
  if (!p) {
    floats_.push_back({std::string(name), 0, 0});
    p = &floats_.back();
  }
  if (!(deltaTime > 0)) return;
  p->value = SmoothDamp(p->value, value, p->velocity, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
  for (const auto& p : floats_)
    if (p.name == name) return p.value;
  return 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (BoolParam* p = FindBool(name))
    p->value = value;
  else
    bools_.push_back({std::string(name), value});
}

// An unset bool reads as false, so a transition that waits for false is taken even if nobody added
// its parameter.
bool Animator::GetBool(std::string_view name) const {
  for (const auto& p : bools_)
    if (p.name == name) return p.value;
  return false;
}

void Animator::AddFloat(std::string name, float value) {
  if (FloatParam* p = FindFloat(name)) {
    p->value = value;
    p->velocity = 0;
    return;
  }
  floats_.push_back({std::move(name), value, 0});
}

void Animator::AddBool(std::string name, bool value) {
  if (BoolParam* p = FindBool(name)) {
    p->value = value;
    return;
  }
  bools_.push_back({std::move(name), value});
}

bool Animator::FireEvents(float from, float to, bool fresh, bool wasLive) {
  // Most states (a spin, a pulse) have none: nothing to find.
  if (states[size_t(current_)].events.empty()) return true;
  const size_t stateIndex = size_t(current_);
  const size_t stateCount = states.size();
  const int play = playCount_;
  const float length = std::max(states[stateIndex].length, 0.0f);
  const float lo = fresh ? -std::numeric_limits<float>::infinity() : from + kTimeSlack;
  const float hi = to + kTimeSlack;
  // Picks the next due event each time round, so events fire in time order
  // (ties in list order) without sorting or copying the list.
  float lastTime = -std::numeric_limits<float>::infinity();
  size_t lastIndex = 0;
  bool any = false;
  for (;;) {
    const auto& events = states[stateIndex].events;
    size_t best = events.size();
    float bestTime = 0;
    for (size_t i = 0; i < events.size(); ++i) {
      const float t = EventTime(events[i].time, length);
      if (t <= lo || t > hi) continue;
      if (any && (t < lastTime || (t == lastTime && i <= lastIndex))) continue;
      if (best == events.size() || t < bestTime) {
        best = i;
        bestTime = t;
      }
    }
    if (best == events.size()) return true;
    any = true;
    lastTime = bestTime;
    lastIndex = best;
    if (events[best].fn) events[best].fn();
    if (playCount_ != play || states.size() != stateCount || (wasLive && !IsLive())) return false;
  }
}

void Animator::TakeTransition() {
  // The first match in list order wins, and returning right after Play matters because the current
  // state has changed under the loop.
  for (const AnimTransition& t : states[size_t(current_)].transitions) {
    if (GetBool(t.parameter) != t.when) continue;
    Play(t.to);
    return;
  }
}

void Animator::Advance(float dt) {
  if (advancing_ || current_ < 0 || size_t(current_) >= states.size()) return;
  if (!(dt >= 0)) dt = 0;
  if (!states[size_t(current_)].transitions.empty()) TakeTransition();
  const AnimState& s = states[size_t(current_)];
  const float length = std::max(s.length, 0.0f);
  const bool loop = s.loop && length > 0;
  if (finished_) {
    // Held at its end: nothing left to fire, and only the poses that follow
    // a parameter still move.
    Apply(true);
    return;
  }

  advancing_ = true;
  const bool wasLive = IsLive();
  bool fresh = fresh_;
  fresh_ = false;
  float from = stateTime_;
  float to = from + dt;
  if (!loop) {
    if (to >= length - kTimeSlack) {
      to = length;
      finished_ = true;
    }
    stateTime_ = to;
    FireEvents(from, to, fresh, wasLive);
  } else {
    for (int loops = 0;; ++loops) {
      if (to < length - kTimeSlack) {
        stateTime_ = to;
        FireEvents(from, to, fresh, wasLive);
        break;
      }
      stateTime_ = length;
      if (!FireEvents(from, length, fresh, wasLive)) break;
      to = std::max(to - length, 0.0f);
      if (loops >= kMaxLoopsPerAdvance) to = std::fmod(to, length);
      from = 0;
      fresh = true;  // a new loop: its events at time 0 are due again
    }
  }
  advancing_ = false;
  // After a replay from a callback this writes the new state's first pose.
  if (current_ >= 0 && (!wasLive || IsLive())) Apply();
}

void Animator::Apply(bool parameterTracksOnly) {
  const AnimState& s = states[size_t(current_)];
  for (const AnimTrack& track : s.tracks) {
    if (track.keys.empty()) continue;
    const bool byParameter = !track.parameter.empty();
    if (parameterTracksOnly && !byParameter) continue;
    GameObject& target = track.target ? *track.target : Object();
    const Vec4 v = Sample(track.keys, byParameter ? GetFloat(track.parameter) : stateTime_);
    switch (track.kind) {
      case AnimTrack::Kind::Scale:
        target.SetLocalScale(Vec3(v));
        break;
      case AnimTrack::Kind::Offset:
        target.SetLocalPosition(Vec3(v));
        break;
      case AnimTrack::Kind::Rotation:
        target.SetLocalRotation(TurnOf(track, Vec3(v)));
        break;
      case AnimTrack::Kind::Alpha:
        SetAlphaInTree(track, target, v.x);
        break;
    }
  }
}

void Animator::Reflect(Reflector& r) {
  r.Value("state", [this] { return Json(std::string(CurrentState())); });
  r.Value("stateTime", [this] { return FloatJson(stateTime_); });
  r.Value("playCount", [this] { return Json(playCount_); });
  r.Value("parameters", [this] {
    Json o = Json::object();
    for (const auto& p : floats_) o[p.name] = FloatJson(p.value);
    // Both kinds share one object, so a bool with the same name as a float replaces it in the
    // output.
    for (const auto& p : bools_) o[p.name] = p.value;
    return o;
  });
  r.Op("Play", this, &Animator::PlayNamed);
}

void Animator::Attached() {
  World& w = GetWorld();
  w.animators.push_back(this);
  w.liveAnimators.Reserve(w.animators.size());
}

void Animator::Detached() {
  World& w = GetWorld();
  // Leaves both world lists, so neither keeps a pointer to a detached animator.
  World::KeepListed(w.liveAnimators, *this, false);
  auto& list = w.animators;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Animator::LivenessChanged() {
  World::KeepListed(GetWorld().liveAnimators, *this, IsLive());
}

// Every enable restarts the default state. Without one, the current state resumes where it was;
// parameters keep their values either way.
void Animator::OnEnable() {
  if (!defaultState.empty()) Play(defaultState);
}

void AdvanceAnimators(World& world, float dt) {
  // The live ones only. Animation events switch objects on and off: the walk
  // visits, in attach order, every animator listed when its turn comes.
  auto& list = world.liveAnimators;
  list.Rewind();
  while (Animator* a = list.Next())
    if (a->IsLive()) a->Advance(a->unscaledTime ? world.time.unscaledDeltaTime : dt);
}

}  // namespace engine
