#pragma once
// A test pilot that plays like a good player: it only presses and releases the
// touch, looking ahead along the orbit at the obstacles coming and choosing,
// several times a second, the hold-and-release plan that takes the plane
// through its own colour and around the others and the mines while staying in
// view, and that picks up crystals and boosts through gates of its own colour
// on the way when it can do so safely. Height
// control only, like the player. For tests, measurements and the console
// (`autopilot on|off`); no scene carries it, so a player's game never has it.

#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class GameManager;

class Autopilot final : public engine::Component {
  SKY_COMPONENT(Autopilot)
 public:
  // How far ahead the plans look, and how often a new one is chosen.
  static constexpr float kHorizon = 1.6f;
  static constexpr int kReplanFrames = 2;
  // The view's height band at the flight ring, kept with a margin.
  static constexpr float kLowest = 5.3f;
  static constexpr float kHighest = 30.5f;
  static constexpr float kCruise = 18.0f;

  // Seconds of live play (a run under way, the plane not dead) flown so far.
  float Flown = 0;
  // Whether the pilot holds the touch now.
  bool Holding = false;
  int Plans = 0;  // plans chosen so far
  // The chosen plan's score: below -900 the pilot saw no way through (the
  // step it expected to die at is its distance above -1000).
  float Best = 0;
  int Boosts = 0;  // boosts begun while it flew (gates flown through)

  // What a plan gains by reaching a crystal or a gate of its own colour; far
  // below what a death costs, so no plan buys one with a death.
  static constexpr float kCrystalWorth = 1.0f;
  static constexpr float kGateWorth = 3.0f;
  static constexpr size_t kMaxTargets = 64;

  void OnCreate() override;
  void OnFrame() override;
  void OnDisable() override;
  void Reflect(engine::Reflector& r) override;

 private:
  struct Plane {
    engine::GameObject* object = nullptr;
    engine::Rigidbody* body = nullptr;
    float playerSpeed = 0;
  };
  // One obstacle as the plans see it: its box in its own frame, and whether
  // touching it would kill.
  struct Hazard {
    engine::Mat4 toLocal{1};
    engine::Vec3 half{0};
    engine::Vec3 centre{0};
    engine::Vec3 margin{0};
    bool deadly = false;
    bool turns = false;  // spins about its own up axis, maybe sinking too
  };
  // A crystal or a gate: reaching within `reach` of it is worth `worth`.
  struct Target {
    engine::Vec3 at{0};
    float reach = 0;
    float worth = 0;
  };
  Plane FindPlane() const;
  void CollectHazards(const Plane& plane, const GameManager& gm);
  void AddHazards(engine::GameObject& o, const engine::Vec3& reach, bool deadly, bool turns);
  void CollectTargets(const Plane& plane, const engine::Vec4& own);  // own: the plane's colour
  // The plan's score: deaths are worst and the later the better; then hits of
  // the plane's own colour, then being near the middle of the view.
  struct Plan {
    std::array<bool, 3> hold{};  // the action of each phase
    int first = 0;               // the step the second phase begins
    int second = 0;              // the step the third phase begins
  };
  float Score(const Plane& plane, const GameManager& gm, const Plan& plan) const;
  void Press(bool down);

  std::vector<engine::GameObject*> found_;
  std::vector<Hazard> hazards_;
  std::vector<Target> targets_;
  // The spinners' turn (and sink, in their own frame) at each step of a plan:
  // one speed is shared by all of them.
  std::vector<engine::Quat> turn_;
  float sink_ = 0;
  int sinceReplan_ = 0;
  bool wasBoosting_ = false;
};

}  // namespace game
