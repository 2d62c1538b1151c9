#pragma once
// The paper plane's collision control (see CollisionControl for the rules).

#include "game/hits/CollisionControl.h"

namespace game {

class PaperPlaneCollisionControl final : public CollisionControl {
  SKY_COMPONENT(PaperPlaneCollisionControl)
 public:
  PaperPlaneCollisionControl();
};

}  // namespace game
