#pragma once
// The sun turns slowly round the sky, so the light on the tower drifts through
// a session instead of standing still. It steers the renderer's sun direction
// and keeps its height above the horizon; paused time holds it.

#include "engine/Component.h"

namespace game {

class Sun final : public engine::Component {
  SKY_COMPONENT(Sun)
 public:
  // ---- fields; set in the scene ----
  float TurnSpeed = 2;   // degrees a second about the vertical
  float Elevation = 55;  // degrees above the horizon
  float Azimuth = 210;   // degrees from +z towards +x, where the light comes from

  void OnStart() override;
  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;

 private:
  void Apply();
};

}  // namespace game
