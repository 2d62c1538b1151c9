#pragma once
// On the respawn effects created at the plane: they go away at the first
// frame of a restart (home, a stopped run, the run flow's restart).

#include "engine/Component.h"

namespace game {

class PlaneRespawnDestroyer final : public engine::Component {
  SKY_COMPONENT(PlaneRespawnDestroyer)
 public:
  void OnFrame() override;
};

}  // namespace game
