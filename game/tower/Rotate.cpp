#include "game/tower/Rotate.h"

#include <cmath>

#include "engine/Reflect.h"
#include "engine/World.h"

namespace game {

engine::Vec3 Rotate::EulerAngles(engine::Quat q) {
  // EulerDeg builds y * x * z; read the angles back from the matrix
  // (glm is column-major: m[column][row]).
  const glm::mat3 m = glm::mat3_cast(q);
  const float sx = engine::Clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // straight up or down: y and z turn about the same axis
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return glm::degrees(engine::Vec3(x, y, z));
}

void Rotate::OnStart() {
  angle = EulerAngles(Object().LocalRotation());
}

void Rotate::OnFrame() {
  angle.y += kDegreesPerSecond * GetWorld().time.deltaTime;
  // Kept within a turn, so a long session never loses the float's precision.
  angle.y = std::fmod(angle.y, 360.0f);
  Object().SetLocalRotation(engine::EulerDeg(angle));
}

void Rotate::Reflect(engine::Reflector& r) {
  r.Field("angle", angle);
}

}  // namespace game
