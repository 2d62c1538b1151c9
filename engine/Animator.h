#pragma once
// Animation state machines as data: named states with a length, simple tracks
// and timed events; float parameters (with damping) and bools. Events are how
// "at the end of the animation" hooks are made.
//
// Timing: Advance(dt) moves the state time and fires every event whose time
// lies in (previous, now], once per play; the first advance after Play also
// fires events at time 0. A looping state fires its events again each loop; a
// non-looping state stops at its length and stays there. Event times outside
// [0, length] count as 0 or the length.
//
// Tracks interpolate linearly between keys (before the first key: its value;
// after the last: its value). Offset keys are absolute local positions;
// rotation keys are local Euler degrees; alpha keys set the alpha of every
// Image and Text on the target and all of its descendants (how panels fade),
// and the base colour's alpha of every Renderer there (its own material).
// A finished non-looping state writes its last pose once and then stops
// writing, so game code may change those values afterwards.
//
// Parameters drive poses two ways. A track naming a float parameter is
// sampled at the parameter's value instead of the state's time (its keys'
// times are parameter values): a pose blended by the parameter, written at
// every advance for as long as its state is current. A state's transitions
// name a bool parameter: at each advance, before time moves on, the first
// whose parameter holds its value plays its target state.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class World;

struct AnimKey {
  float time;
  Vec4 value;  // scale: xyz; alpha: x; offset: xyz; rotation: Euler degrees xyz
};

struct AnimTrack {
  enum class Kind { Scale, Alpha, Offset, Rotation };
  Kind kind = Kind::Scale;
  GameObject* target = nullptr;  // none: the animator's own object
  std::vector<AnimKey> keys;     // sorted by time (or by parameter value)
  std::string parameter;         // a float parameter to sample at; empty: the state's time

  // The animator's memo, no part of what the track means: the last Euler
  // angles sampled and the turn about each axis built from them, and the
  // alpha targets found in the target's tree while its TreeStamp holds.
  struct Memo {
    Vec3 euler{0};
    Quat turns[3]{{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    bool hasTurn = false;
    const GameObject* tree = nullptr;
    uint64_t treeStamp = 0;
    struct AlphaTarget {
      enum class Kind { Image, Text, Renderer } kind;
      Component* component;
    };
    // Held in place, so that finding them never allocates; a tree with more
    // is walked at each write instead (alphaCount then says none are held).
    static constexpr int kMaxAlphaTargets = 16;
    AlphaTarget alphaTargets[kMaxAlphaTargets]{};
    int alphaCount = -1;
  };
  mutable Memo memo;
};

// Leaves the state for `to` once the bool parameter holds `when`.
struct AnimTransition {
  std::string parameter;
  bool when = true;
  std::string to;
};

struct AnimEvent {
  float time = 0;
  std::function<void()> fn;
};

struct AnimState {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
  std::vector<AnimTransition> transitions;  // checked in order
};

class Animator final : public Component {
  SKY_COMPONENT(Animator)
 public:
  Animator() : Component(false) {}
  std::vector<AnimState> states;
  std::string defaultState;  // played when the object becomes live; may be empty
  // Advance by real time rather than game time (menus that move while paused).
  bool unscaledTime = false;

  AnimState& AddState(std::string name, float length, bool loop = false);
  // Restarts the named state from its beginning; an unknown name logs an error
  // and changes nothing. Works on an inactive object too: the state then starts
  // moving once the object is live (unless defaultState replaces it).
  void Play(std::string_view state);
  std::string_view CurrentState() const;
  float StateTime() const { return stateTime_; }
  int PlayCount() const { return playCount_; }

  // Sets at once and drops any damping velocity. An undeclared name is declared.
  void SetFloat(std::string_view name, float value);
  // Moves the parameter towards value, smoothed over dampTime, by deltaTime
  // (SmoothDamp with a velocity kept per parameter).
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Declares parameters up front so that setting them never allocates.
  void AddFloat(std::string name, float value = 0);
  void AddBool(std::string name, bool value = false);

  // Event callbacks may Play, deactivate the object or add states; the rest of
  // that advance is then dropped and the new state starts on the next one.
  void Advance(float dt);
  void Reflect(Reflector& r) override;

 private:
  struct FloatParam {
    std::string name;
    float value = 0;
    float velocity = 0;
  };
  struct BoolParam {
    std::string name;
    bool value = false;
  };
  void Attached() override;
  void Detached() override;
  void LivenessChanged() override;
  void OnEnable() override;
  // Writes the current state's pose; only its parameter tracks when asked.
  void Apply(bool parameterTracksOnly = false);
  // Plays the target of the current state's first transition that holds.
  void TakeTransition();
  // Fires the current state's events with times in (from, to] (from -inf when
  // fresh), in time order; false when a callback replayed, deactivated the
  // object or changed the state list.
  bool FireEvents(float from, float to, bool fresh, bool wasLive);
  FloatParam* FindFloat(std::string_view name);
  BoolParam* FindBool(std::string_view name);
  void PlayNamed(std::string state) { Play(state); }
  int current_ = -1;
  float stateTime_ = 0;
  int playCount_ = 0;
  bool fresh_ = false;     // played, not advanced yet: events at 0 are due
  bool finished_ = false;  // a non-looping state reached its end and wrote its last pose
  bool advancing_ = false;
  std::vector<FloatParam> floats_;
  std::vector<BoolParam> bools_;
};

void AdvanceAnimators(World& world, float dt);

}  // namespace engine
