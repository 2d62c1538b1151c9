#pragma once
// Thin white streaks that flow past the plane as the air would: backwards
// along the orbit and down with the tower, as fast as both together. The
// faster the run, the longer, brighter and more of them, so the normal 10
// and a boost's 25 read apart at a glance. Look only: they collide with
// nothing, draw from a few instanced copies of one mesh and allocate nothing
// once built. They keep to the rig's frame (the camera's), and hide in the
// menu and whenever the run stands still.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Render.h"

namespace game {

class GameManager;

class SpeedStreaks final : public engine::Component {
  SKY_COMPONENT(SpeedStreaks)
 public:
  // The box around the plane (rig frame, the plane at the origin, nose +x,
  // the camera at -z) that the streaks fill; one leaving it comes back in
  // on the side the flow comes from.
  // The view spans about y -17..9 at the plane's distance and narrows nearer.
  static constexpr engine::Vec3 kBoxMin{-12, -16, -7};
  static constexpr engine::Vec3 kBoxMax{12, 10, 1};
  // The orbit's radius, which turns degrees a second into metres a second.
  static constexpr float kOrbitRadius = 8;
  // Below this flow (m/s) nothing shows; at kFullFlow every streak shows at
  // its brightest.
  static constexpr float kQuietFlow = 6;
  static constexpr float kFullFlow = 36;
  static constexpr float kMaxAlpha = 0.75f;
  // A streak is as long as the air travels in this long.
  static constexpr float kStreakSeconds = 0.09f;

  std::vector<engine::Renderer*> Streaks;  // each on its own child object
  engine::MaterialRef StreakMaterial;      // shared by all, its alpha set each frame
  GameManager* GMI = nullptr;
  bool Shown = true;  // false: none show (Hide and Show switch it at once)

  void OnStart() override;
  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;

  // Switch the streaks off and on again within one frame, so the look checks
  // can draw the same moment with and without them.
  void Hide();
  void Show();

  // The air's speed past the plane in the rig's frame (m/s) for the run
  // state: zero in the menu, while dead or respawning, and with no state.
  static engine::Vec3 Flow(const GameManager* gm);
  // How strongly the streaks show (0..1) for a flow speed.
  static float Strength(float flowSpeed);
  // How many of count streaks show at that strength.
  static size_t ShownOf(float strength, size_t count);

 private:
  void Scatter(size_t i, bool anywhere, engine::Vec3 flow);
  void Apply(size_t shown);  // the first `shown` streaks on, the rest off
  float Next();  // the streaks' own sequence, so the game's draws are untouched

  uint32_t seed_ = 0x9e3779b9u;
  size_t showing_ = 0;  // how many showed last frame
};

}  // namespace game
