#pragma once
// Vector types for the whole game. glm does the arithmetic; these helpers add the
// few conventions the game relies on (degrees; Euler angles turned about z, then
// x, then y; y up).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees, applied z, then x, then y.
inline Quat EulerDeg(float x, float y, float z) {
  const Quat qx = glm::angleAxis(glm::radians(x), kRight);
  const Quat qy = glm::angleAxis(glm::radians(y), kUp);
  const Quat qz = glm::angleAxis(glm::radians(z), kForward);
  return qy * qx * qz;
}
inline Quat EulerDeg(Vec3 e) { return EulerDeg(e.x, e.y, e.z); }

// Moves current towards target by at most maxDelta; lands exactly on target.
inline float MoveTowards(float current, float target, float maxDelta) {
  const float d = target - current;
  if (d <= maxDelta && d >= -maxDelta) return target;
  return current + (d > 0 ? maxDelta : -maxDelta);
}

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Critically damped smoothing towards target; velocity is the caller's state.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = smoothTime < 1e-4f ? 1e-4f : smoothTime;
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

}  // namespace engine
