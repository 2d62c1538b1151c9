#pragma once
// Marks a speed-limiter zone: the rushing plane's boost component presses the
// plane down while it is inside one. No behaviour of its own.

#include "engine/Component.h"

namespace game {

class SpeedLimiter final : public engine::Component {
  SKY_COMPONENT(SpeedLimiter)
};

}  // namespace game
