#pragma once
// The second plane's collision control (see CollisionControl for the rules).
// Its continue keeps the crystals and the streak, pulses briefly and leaves
// `Player` alone; the end of its run writes no log line.

#include "game/hits/CollisionControl.h"

namespace game {

class WrightCollisionControl final : public CollisionControl {
  SKY_COMPONENT(WrightCollisionControl)
 public:
  WrightCollisionControl();
};

}  // namespace game
