#pragma once
// The tower's part of the scene: the tower centre "Cylinder" with its three
// chunks and their anchors, the object pools with a template for every kind a
// chunk can carry, and the stage bar with the stage progression and its labels,
// pulse, sound, sparks and the bonus banner's fade.
//
// Geometry (world units are metres, y up, the tower's axis is the y axis; angles
// are measured around the axis from +z towards +x):
//   tower radius 4.5, flight radius 8, every obstacle reaches from the tower's
//   surface out to radius 10, across the flight ring. docs/tower.md has the
//   whole layout.

#include <array>

#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/SceneBuilder.h"

namespace game {

namespace tower_layout {

inline constexpr float kTowerRadius = 4.5f;
inline constexpr float kFlightRadius = 8.0f;
inline constexpr float kObstacleReach = 10.0f;  // outer radius of every obstacle
inline constexpr float kObstacleFoot = 0.2f;    // how far an obstacle sinks into the tower
inline constexpr float kChunkHeight = 46.0f;

// Obstacle seats: four rows of three, numbered row by row from the bottom. The
// columns stand a third of a turn apart; odd rows are turned by a sixth of a
// turn, so seats of neighbouring rows never stand straight above each other.
inline constexpr std::array<float, 4> kSeatRowHeights = {-17.25f, -5.75f, 5.75f, 17.25f};
inline constexpr std::array<float, 3> kSeatColumnAngles = {0.0f, 120.0f, 240.0f};
inline constexpr float kOddRowTwist = 60.0f;

// Blade and arch seats sit on the axis (blades and arches are built around it);
// their yaw is where an arch starts.
inline constexpr std::array<float, 3> kBladeSeatHeights = {-17.25f, 0.0f, 17.25f};
inline constexpr std::array<float, 3> kBladeSeatYaws = {0.0f, 120.0f, 240.0f};

// Pick-up points on the flight ring, between the seat rows and clear of the
// blade seats: six heights, two points half a turn apart at each.
struct PickupSpot {
  float height;
  float angle;
};
inline constexpr std::array<PickupSpot, 12> kPickupPoints = {{
    {-20.1f, 0.0f},
    {-20.1f, 180.0f},
    {-11.5f, 330.0f},
    {-11.5f, 150.0f},
    {-2.9f, 300.0f},
    {-2.9f, 120.0f},
    {2.9f, 270.0f},
    {2.9f, 90.0f},
    {11.5f, 240.0f},
    {11.5f, 60.0f},
    {20.1f, 210.0f},
    {20.1f, 30.0f},
}};

// Seat angle in degrees of seat 0..11.
inline constexpr float SeatAngle(int seat) {
  return kSeatColumnAngles[size_t(seat % 3)] + ((seat / 3) % 2 == 1 ? kOddRowTwist : 0.0f);
}
inline constexpr float SeatHeight(int seat) {
  return kSeatRowHeights[size_t(seat / 3)];
}

// Copies per pool: enough for all three chunks to carry the most of a kind a
// recipe can ask for, so nothing visible ever jumps.
inline constexpr int kSeatKindCopies = 12;  // up to four seat obstacles per chunk
inline constexpr int kDonutCopies = 3;      // one per chunk
inline constexpr int kBladeCopies = 6;      // two per chunk
inline constexpr int kArchCopies = 6;       // two per chunk
inline constexpr int kPointCopies = 36;     // one per pick-up point
inline constexpr int kSpecialCopies = 6;    // magnets, shields, lightning
inline constexpr int kParticleCopies = 24;
inline constexpr int kBlastCopies = 4;    // a blast lives half a second

}  // namespace tower_layout

// Builds the tower: the pooler first (its first frame must build the pools
// before any chunk fills itself), then the stage bar and its logic, then the
// chunks. Reads the "tower" section of the configuration and the palette of
// refs.gameManager; a bad section is reported and the defaults are used.
void BuildTowerScene(engine::World& world, const Config& config, SceneRefs& refs);

}  // namespace game
