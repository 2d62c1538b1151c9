/*
 * Advances the azimuth by frame time and turns both angles into the renderer's light direction,
 * applied once at start and then every frame.
 */
#include "game/tower/Sun.h"

#include <cmath>

#include "engine/Reflect.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace game {

void Sun::OnStart() {
  Apply();
}

void Sun::OnFrame() {
  // The wrap keeps the angle small: 359.9 plus 0.2 becomes 0.1.
  Azimuth = std::fmod(Azimuth + TurnSpeed * GetWorld().time.deltaTime, 360.0f);
  Apply();
}

void Sun::Apply() {
  const float a = glm::radians(Azimuth), e = glm::radians(Elevation);
  // From the sun towards the world.
  const engine::Vec3 toSun(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
  GetWorld().Look().sunDirection = -toSun;
}

void Sun::Reflect(engine::Reflector& r) {
  r.Field("TurnSpeed", TurnSpeed);
  r.Field("Elevation", Elevation);
  r.Field("Azimuth", Azimuth);
}

}  // namespace game
