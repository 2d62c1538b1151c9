#pragma once
// Every mesh the game shows, built in code at scene build. Shapes are centred on
// their own origin with y up unless a comment says otherwise; obstacles that
// spin do so about their y axis. Each call builds a fresh mesh: build a shape
// once and share the ref between all copies of a pool.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Mesh.h"

namespace game {

inline constexpr float kTowerRadius = 4.5f;  // the tower the planes circle
inline constexpr float kChunkHeight = 46.0f;

// Size factors of the small, medium and large obstacle kinds.
inline constexpr float kSmallObstacle = 1.0f;
inline constexpr float kMediumObstacle = 1.35f;
inline constexpr float kLargeObstacle = 1.7f;

// --- Tower ---

// One open-ended section of the tower along y, ringed and panelled so its
// slide reads on screen; it is centred on its middle. Its uv is the panel
// grid (u panels round, v rows up), for a material wearing kPanelledSurface.
engine::MeshRef TowerChunk(float radius = kTowerRadius, float height = kChunkHeight);
// The mesh shader's surface pattern that draws panel seams along the uv's
// whole numbers (the colour-blind marks are 1 to 5).
inline constexpr int kPanelledSurface = 6;

// --- Obstacles (a moving kind wears a band, hub or knobs so its spin shows) ---

engine::MeshRef CubeObstacle(float size, bool moving);     // about 1 m cube at size 1
engine::MeshRef CapsuleObstacle(float size, bool moving);  // 0.7 m wide, 1.4 m tall
engine::MeshRef SpikeObstacle(float size, bool moving);    // a plate bristling with cones
engine::MeshRef BladeObstacle(float size, bool moving);    // a flat pointed blade along x
engine::MeshRef PipeObstacle(bool moving);                 // a short open pipe along y
engine::MeshRef PrismObstacle(bool moving);                // a triangular prism along z
engine::MeshRef PoleDonut(bool moving);                    // a ring threaded on a pole (y)

// A spinning arm around the tower: a collar hugging the tower at `towerRadius`
// with one or two flat blades reaching `length` beyond it. The origin is the
// tower's axis; the first blade points along +z, the second along -z.
engine::MeshRef RotatingBlade(int blades, float towerRadius = kTowerRadius, float length = 3.5f);

// A curved band on the tower's ring: centred at `radius` from the tower's
// axis (the origin), `thickness` deep radially, `height` tall, sweeping
// `angleDeg` from +z towards +x; mirrored sweeps towards -x instead.
engine::MeshRef Arch(float radius, float angleDeg, float height, float thickness, bool mirrored);

// --- Pick-ups and mines ---

engine::MeshRef Crystal();           // a faceted gem
engine::MeshRef Magnet();            // a horseshoe, opening downwards, in the x-y plane
engine::MeshRef ShieldBadge();       // a heater-shield badge facing +z
engine::MeshRef LightningBolt();     // a zig-zag bolt facing +z
engine::MeshRef Mine();              // a spiked ball
engine::MeshRef VerticalMine();      // a spiked upright capsule
engine::MeshRef EmptyCollectible();  // a tiny marker; the scene may leave it unrendered
engine::MeshRef BoostGate();         // an upright hoop (x-y plane) to fly through along z
engine::MeshRef ObstacleShard();     // one small fragment for break bursts

// The mesh for any pool tag placed on a tower chunk: the fourteen static and
// fourteen moving obstacle kinds, pole donuts, blades, arches, pick-ups and
// mines. An unknown tag gets a small 0.3 m box (and an error line) so a typo
// shows up in play instead of leaving a hole.
engine::MeshRef ObstacleMesh(std::string_view poolTag);
// Every pool tag that ObstacleMesh knows, in table order.
std::vector<std::string_view> ObstaclePoolTags();

// --- Planes ---

inline constexpr int kPaperPlaneShapes = 5;

// The paper plane: 0 classic dart, 1 wide glider, 2 stubby, 3 delta, 4 long
// nose. Nose along +z, wings along x, about 1.2 m long, two-sided. The mesh
// bounds serve as the collider. Shapes outside 0..4 fall back to the dart.
engine::MeshRef PaperPlane(int shape);

// One separately rendered piece of the second plane, placed at `offset` from
// the plane's origin (propellers spin about their own z).
struct MeshPart {
  engine::MeshRef mesh;
  engine::Vec3 offset{0};
  std::string name;
};

// The biplane: "UpperWing", "LowerWing", "Struts", "Elevator", "Rudder",
// "PropellerLeft", "PropellerRight". Nose along +z.
std::vector<MeshPart> WrightFlyerParts();
// The box around all of the parts, for the biplane's box collider.
engine::Bounds WrightFlyerBounds(std::span<const MeshPart> parts);

// --- Sky and effects ---

// A cumulus of a few merged blobs, about 4 m wide; each variant is its own
// deterministic arrangement (the scene maps "Clouds 1" ... to variants).
engine::MeshRef Cloud(int variant);
engine::MeshRef HaloRing(float radius = 0.9f);      // a thin ring in the x-z plane
engine::MeshRef ShieldBubble(float radius = 1.3f);  // an even faceted sphere

}  // namespace game
