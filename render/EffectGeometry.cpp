/*
 * Trails and bolts become rows of points that AppendStrip() widens into triangles facing the eye,
 * while a particle's state is computed directly from the time. Nothing is kept between calls: the
 * variation comes from hashing a seed with small indices, so particles can be asked for in any
 * order.
 */
#include "render/EffectGeometry.h"

#include <cmath>

#include "engine/GameObject.h"

namespace render {

namespace {

using engine::Vec3;
using engine::Vec4;

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// A float in [0, 1) from a seed and two small indices.
float Unit(uint32_t seed, uint32_t a, uint32_t b) {
  // The shift leaves 24 bits, which a float holds exactly, so the largest result is 16777215 /
  // 16777216 and never rounds up to 1.
  return float(Hash(seed ^ Hash(a * 0x9E3779B1u + b * 0x85EBCA77u + 0x165667B1u)) >> 8) /
         16777216.0f;
}

Vec3 AnyPerpendicular(Vec3 d) {
  // Crossing with an axis nearly parallel to d would give a vector too short to normalize, so a
  // steep d uses kRight instead of kUp.
  const Vec3 a = std::fabs(d.y) < 0.9f ? engine::kUp : engine::kRight;
  return glm::normalize(glm::cross(d, a));
}

}  // namespace

// Five points give four segments and 24 vertices; fewer than two points append nothing.
void AppendStrip(const Vec3* p, const float* widths, const Vec4* colors, int count, Vec3 eye,
                 std::vector<EffectVertex>& out) {
  if (count < 2) return;
  Vec3 prevSide(0);
  Vec3 left0(0), right0(0);
  for (int i = 0; i < count; ++i) {
    // Inner points take their direction from both neighbours, so adjoining segments share an edge;
    // the two end points use their single neighbour.
    const Vec3 along = p[i < count - 1 ? i + 1 : i] - p[i > 0 ? i - 1 : i];
    Vec3 side = glm::cross(along, eye - p[i]);
    const float len = glm::length(side);
    // The cross product vanishes when points coincide or the strip runs straight at the eye. The
    // previous side then carries on, or any perpendicular serves at the start.
    if (len > 1e-6f) {
      side /= len;
    } else if (glm::length(prevSide) > 0) {
      side = prevSide;
    } else {
      side = glm::length(along) > 1e-6f ? AnyPerpendicular(glm::normalize(along)) : engine::kRight;
    }
    // Keep the side from flipping between neighbours, or the ribbon twists.
    if (glm::dot(side, prevSide) < 0) side = -side;
    prevSide = side;
    const Vec3 half = side * (widths[i] * 0.5f);
    const Vec3 left = p[i] - half, right = p[i] + half;
    if (i > 0) {
      const Vec4 c0 = colors[i - 1], c1 = colors[i];
      out.push_back({left0, {0, 0}, c0});
      out.push_back({right0, {0, 1}, c0});
      out.push_back({right, {1, 1}, c1});
      out.push_back({left0, {0, 0}, c0});
      out.push_back({right, {1, 1}, c1});
      out.push_back({left, {1, 0}, c1});
    }
    left0 = left;
    right0 = right;
  }
}

void AppendTrail(const engine::TrailRenderer& trail, Vec3 head, double now, Vec3 eye,
                 std::vector<EffectVertex>& out) {
  // One more than the trail stores, to leave room for the head.
  constexpr int kMax = engine::TrailRenderer::kMaxPoints + 1;
  Vec3 points[kMax];
  float widths[kMax];
  Vec4 colors[kMax];
  const int n = trail.PointCount();
  const float life = trail.lifetime > 1e-4f ? trail.lifetime : 1e-4f;
  int count = 0;
  float ages[kMax];
  for (int i = 0; i < n; ++i) {
    ages[count] = engine::Clamp(trail.PointAge(i, now) / life, 0, 1);
    points[count] = trail.Point(i);
    ++count;
  }
  // The newest stretch reaches the object itself, so the ribbon never lags it.
  if (trail.emitting && (count == 0 || glm::distance(points[count - 1], head) > 1e-3f)) {
    // Age 0 gives the head full width and colour. A trail that stopped emitting skips this and
    // fades where it was left.
    points[count] = head;
    ages[count] = 0;
    ++count;
  }
  // The edge first, wider and under the ribbon; then the ribbon itself.
  auto strip = [&](const engine::Color& c, float width) {
    // At half its life a point has half the width and a quarter of the alpha. Both passes reuse
    // these arrays, so each strip is appended before the next one fills them.
    for (int i = 0; i < count; ++i) {
      const float age = ages[i];
      widths[i] = width * (1 - age);
      const float a = c.w * (1 - age) * (1 - age);
      colors[i] = Vec4(Vec3(c) * a, a);
    }
    AppendStrip(points, widths, colors, count, eye, out);
  };
  if (trail.edgeColor.w > 0) strip(trail.edgeColor, trail.width * trail.edgeWidth);
  strip(trail.color, trail.width);
}

void AppendBolt(Vec3 from, Vec3 to, uint32_t seed, engine::Color color, float strength, Vec3 eye,
                std::vector<EffectVertex>& out) {
  constexpr int kSegments = 12;
  const Vec3 d = to - from;
  const float length = glm::length(d);
  // Written as a negation so that a NaN strength is rejected too.
  if (length < 1e-4f || !(strength > 0)) return;
  const Vec3 dir = d / length;
  Vec3 side = glm::cross(dir, eye - from);
  side = glm::length(side) > 1e-6f ? glm::normalize(side) : AnyPerpendicular(dir);
  const Vec3 depth = glm::cross(dir, side);
  // A bolt 10 long strays up to 0.7 sideways; beyond about 17 the limit stays at 1.2.
  const float jag = std::fmin(length * 0.07f, 1.2f);
  Vec3 points[kSegments + 1];
  float glowWidth[kSegments + 1], coreWidth[kSegments + 1];
  Vec4 glow[kSegments + 1], core[kSegments + 1];
  const Vec3 c(color);
  for (int i = 0; i <= kSegments; ++i) {
    const float t = float(i) / kSegments;
    // Both ends stay unmoved, so the bolt meets `from` and `to` exactly.
    const float endFade = i == 0 || i == kSegments ? 0.0f : 1.0f;
    const float a = (Unit(seed, uint32_t(i), 1) * 2 - 1) * jag * endFade;
    const float b = (Unit(seed, uint32_t(i), 2) * 2 - 1) * jag * 0.5f * endFade;
    points[i] = from + d * t + side * a + depth * b;
    glowWidth[i] = 0.9f * strength;
    coreWidth[i] = 0.22f;
    // The glow adds light (alpha 0); the core is nearly white and covers.
    glow[i] = Vec4(c * 0.55f * strength, 0);
    const Vec3 white = glm::mix(c, Vec3(1), 0.7f);
    core[i] = Vec4(white * strength, strength);
  }
  AppendStrip(points, glowWidth, glow, kSegments + 1, eye, out);
  AppendStrip(points, coreWidth, core, kSegments + 1, eye, out);
}

bool ParticleAt(const engine::ParticleSystem& ps, int i, double now, Vec3 origin,
                ParticleState& out) {
  const float life = ps.lifetime > 1e-4f ? ps.lifetime : 1e-4f;
  const uint32_t seed = ps.Seed();
  const uint32_t k = uint32_t(i);
  // Lives run from 70% to 100% of the system's. This and the phase below use the plain seed, since
  // the cycle number is worked out from the phase and so cannot feed it.
  const float myLife = life * (0.7f + 0.3f * Unit(seed, k, 0));
  double t = now - ps.StartTime();
  if (t < 0) return false;
  uint32_t cycle = 0;
  if (ps.loop) {
    // A looping system emits steadily: each particle has its own phase.
    t += double(Unit(seed, k, 9)) * life;
    // With life 2, phase 0.25 and 3 seconds elapsed, t becomes 3.5: cycle 1, 1.5 seconds in. A
    // particle whose own life is 1.4 is then absent until the next cycle.
    cycle = uint32_t(t / life);
    t = std::fmod(t, double(life));
  }
  if (t > myLife) return false;
  const float tf = float(t);
  // Mixing in the cycle gives a looping particle a new direction, speed and size each time round.
  const uint32_t s = seed + cycle * 0x632BE5ABu;
  // A direction on the sphere, a little upward so bursts open like a fountain.
  const float z = Unit(s, k, 1) * 2 - 1;
  const float phi = Unit(s, k, 2) * 6.2831853f;
  const float r = std::sqrt(std::fmax(0.0f, 1 - z * z));
  Vec3 dir(r * std::cos(phi), z * 0.8f + 0.25f, r * std::sin(phi));
  dir = glm::normalize(dir);
  const float speed = ps.speed * (0.45f + 0.55f * Unit(s, k, 3));
  // Air drag keeps a burst compact: distance saturates instead of growing linearly.
  constexpr float kDrag = 2.2f;
  // The integral of exp(-kDrag * t), which levels off at 1 / 2.2: at speed 10 a particle gets at
  // most about 4.5 from its origin, gravity aside.
  const float travelled = (1 - std::exp(-kDrag * tf)) / kDrag;
  out.position = origin + dir * (speed * travelled) - engine::kUp * (0.5f * ps.gravity * tf * tf);
  const float age = tf / myLife;
  // Size falls slowly at first and reaches zero at the end of life, where the return below reports
  // the particle as gone.
  out.size = ps.size * (0.6f + 0.4f * Unit(s, k, 4)) * (1 - age * age);
  // The fixed 0.3 keeps the axis from being zero, which could not be normalized.
  const Vec3 axis = glm::normalize(Vec3(Unit(s, k, 5) - 0.5f, Unit(s, k, 6) - 0.5f, 0.3f));
  out.rotation = glm::angleAxis(tf * (3 + 6 * Unit(s, k, 7)) + Unit(s, k, 8) * 6.28f, axis);
  const float shade = 0.9f + 0.2f * Unit(s, k, 10);
  out.color = engine::Color(glm::min(Vec3(ps.color) * shade, Vec3(1)), ps.color.w);
  return out.size > 0;
}

}  // namespace render
