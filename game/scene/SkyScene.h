#pragma once
// The sky's part of the scene: the seven cloud pools ("Clouds 1" ... "Clouds
// 11") added to the tower's pooler, the "CloudSpawner" with its two spawn
// points, and the slowly turning "Sun".
//
// The clouds and their spawn points live under "CloudLayer", a child of the
// orbit rig, so they keep to the camera's side of the tower while it circles:
// a world-fixed cloud would cross the narrow portrait view in a blink on every
// lap. The rig only turns about the vertical, so a cloud's own down stays the
// world's down.

#include "engine/World.h"
#include "game/scene/SceneBuilder.h"

namespace game {

namespace sky_layout {

// Cloud pools, in the spawner's order, and the cloud shape each shows.
inline constexpr int kCloudVariants[] = {1, 2, 3, 4, 7, 10, 11};
// Copies per pool: a cloud stays on screen about 25 s at the normal speed and
// two come every 5 s, so about ten are up at once, spread over seven pools.
inline constexpr int kCloudCopies = 5;
// Spawn points in the rig's frame (the camera sits at (0, 10, -18) looking
// along +z; the tower's axis is at z = 8): behind the tower, out to either side
// so the tower hides little of them, above the top of the view.
inline constexpr engine::Vec3 kSpawnPoints[] = {{-12, 26, 30}, {12.5f, 31, 36}};
inline constexpr float kCloudScale = 2.6f;

}  // namespace sky_layout

// Needs the object pooler of the tower's builder and the orbit rig of the
// flight's (found by name, "ObjectPooler" and "OrbitRig"); without the pooler
// no clouds come, without the rig they hang in the world instead.
void BuildSkyScene(engine::World& world);

}  // namespace game
