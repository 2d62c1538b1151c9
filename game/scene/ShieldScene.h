#pragma once
// The shield and the magnet on both planes: each plane's shield with its
// bubble, the bubble's smash, the halo's obstacle clearing, and the magnet on
// each plane's collection radius with the field a player sees.

#include "engine/World.h"
#include "game/scene/PlayerScene.h"

namespace game {

class Magnet;
class Shield;
class ShieldCollision;
class WrightShield;

struct ShieldScene {
  Shield* paperShield = nullptr;
  WrightShield* wrightShield = nullptr;
  ShieldCollision* paperShieldCollision = nullptr;
  ShieldCollision* wrightShieldCollision = nullptr;
  Magnet* paperMagnet = nullptr;
  Magnet* wrightMagnet = nullptr;
};

// Needs the flight's part (planes, their halos, collection radii and sources).
ShieldScene BuildShieldScene(engine::World& world, const PlayerScene& flight);

}  // namespace game
