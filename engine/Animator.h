#pragma once
// Animation state machines as data: named states with a length, simple tracks
// and timed events; float parameters (with damping) and bools. Events are how
// "at the end of the animation" hooks are made.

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
  std::vector<AnimKey> keys;     // sorted by time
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
};

class Animator final : public Component {
  SKY_COMPONENT(Animator)
 public:
  Animator() : Component(false) {}
  std::vector<AnimState> states;
  std::string defaultState;  // played when the object becomes live; may be empty

  AnimState& AddState(std::string name, float length, bool loop = false);
  // Restarts the named state from its beginning; an unknown name logs an error.
  void Play(std::string_view state);
  std::string_view CurrentState() const;
  float StateTime() const { return stateTime_; }
  int PlayCount() const { return playCount_; }

  void SetFloat(std::string_view name, float value);
  // Moves the parameter towards value, smoothed over dampTime, by deltaTime.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Declares parameters up front so that setting them never allocates.
  void AddFloat(std::string name, float value = 0);
  void AddBool(std::string name, bool value = false);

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
  void OnEnable() override;
  void Apply();
  FloatParam* FindFloat(std::string_view name);
  int current_ = -1;
  float stateTime_ = 0;
  int playCount_ = 0;
  std::vector<FloatParam> floats_;
  std::vector<BoolParam> bools_;
};

void AdvanceAnimators(World& world, float dt);

}  // namespace engine
