#pragma once
// Removes its object for good once no camera sees it any more.

#include "engine/Component.h"

namespace game {

class ObjectDestroyer final : public engine::Component {
  SKY_COMPONENT(ObjectDestroyer)
 public:
  // No frame calls: the visibility pass tells it all it needs.
  ObjectDestroyer() : Component(false) {}
  void OnUnseen() override;
};

}  // namespace game
