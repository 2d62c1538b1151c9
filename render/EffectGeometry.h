#pragma once
// Geometry of the effects that are not meshes, made fresh each frame on the
// CPU: ribbon trails, lightning bolts and particle bursts. Everything follows
// from the models' state and the time, so a frame always looks the same for
// the same world (screenshots and replays agree).

#include <cstdint>
#include <vector>

#include "engine/Render.h"

namespace render {

// A vertex of the effect pass: premultiplied colour, so alpha 0 adds light.
struct EffectVertex {
  engine::Vec3 position{0};
  engine::Vec2 uv{0};  // v runs across the strip, 0..1
  engine::Vec4 color{0};
};

// One particle of a burst, in world space.
struct ParticleState {
  engine::Vec3 position{0};
  engine::Quat rotation{1, 0, 0, 0};
  float size = 0;
  engine::Color color{1};
};

// Camera-facing strip through `count` points, with a width and colour at each
// (colours premultiplied by the caller). Appends two triangles per segment.
void AppendStrip(const engine::Vec3* points, const float* widths, const engine::Vec4* colors,
                 int count, engine::Vec3 eye, std::vector<EffectVertex>& out);

// The trail's ribbon from its oldest point to `head` (the object's position
// now), narrowing and fading with the age of each point.
void AppendTrail(const engine::TrailRenderer& trail, engine::Vec3 head, double now,
                 engine::Vec3 eye, std::vector<EffectVertex>& out);

// A jagged bolt from `from` to `to`: a wide soft glow and a bright core. The
// zig-zag changes a few times a second; `strength` (0..1) fades it out.
void AppendBolt(engine::Vec3 from, engine::Vec3 to, uint32_t seed, engine::Color color,
                float strength, engine::Vec3 eye, std::vector<EffectVertex>& out);

// Particle i of a system at time `now`, leaving `origin`; false when that
// particle is not alive (not started, or past its life).
bool ParticleAt(const engine::ParticleSystem& system, int i, double now, engine::Vec3 origin,
                ParticleState& out);

}  // namespace render
