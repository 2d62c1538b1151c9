#pragma once
// The boosts' and pick-ups' part of the scene: each plane's boost component
// with its boost sphere, burst and sound, and its crystal counter; the
// speed-limiter zone above the play band, riding with the orbit rig; the boost
// gates in the pole donuts; and the flight of the pooled pick-ups to the plane
// (their components, their scale animations ending in Disable, the crystals'
// pooled bursts).

#include "engine/World.h"
#include "game/scene/SceneBuilder.h"

namespace game {

class BoostAndShield;
class PlaneCrystalCollection;
class WrightBoostAndShield;

namespace power_up_layout {

// The boost sphere: obstacles inside it are smashed (boost) or scored (fever).
inline constexpr float kBoostRadius = 3.0f;
// The speed-limiter zone, in the orbit rig's frame (the plane flies at its
// origin, the camera sees from about 17 below to 9.5 above it): from 5 above
// the rig up well past anything a rush can reach.
inline constexpr float kLimiterBottom = 5.0f;
inline constexpr float kLimiterHeight = 40.0f;
inline constexpr float kLimiterWidth = 6.0f;
// A boost gate's volume reaches this much further than the donut's own box,
// so a plane flying through the ring takes the boost (and the donut's colour)
// a few physics steps before it touches the donut.
inline constexpr float kGateReach = 1.4f;
// How long a pick-up takes to shrink away once it flies, and how small it gets.
inline constexpr float kScaleTime = 0.5f;
inline constexpr float kScaleEnd = 0.3f;
inline constexpr float kCelebrationTime = 0.35f;
inline constexpr int kCrystalBurstCopies = 12;

}  // namespace power_up_layout

struct PowerUpScene {
  BoostAndShield* paperBoost = nullptr;
  WrightBoostAndShield* wrightBoost = nullptr;
  PlaneCrystalCollection* paperCrystals = nullptr;
  PlaneCrystalCollection* wrightCrystals = nullptr;
  engine::GameObject* speedLimiter = nullptr;
};

// Needs the planes (refs.player, refs.wright, on the orbit rig) and the pools
// of the tower's builder, whose templates it extends before the pooler's first
// frame builds them. Anything missing is left out.
PowerUpScene BuildPowerUpScene(engine::World& world, SceneRefs& refs);

}  // namespace game
