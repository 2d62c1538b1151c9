#pragma once
// Spins its object about the vertical axis at 100 degrees a second; the tilt
// about x and z stays as the scene set it.

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class Rotate final : public engine::Component {
  SKY_COMPONENT(Rotate)
 public:
  static constexpr float kDegreesPerSecond = 100;

  // The rotation angles about x, y and z in degrees; taken at the first frame.
  engine::Vec3 angle{0};

  void OnStart() override;
  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;

  // The Euler angles (degrees, the engine's z-x-y order) of a rotation.
  static engine::Vec3 EulerAngles(engine::Quat q);
};

}  // namespace game
