#pragma once
// Switches its object off once no camera sees it any more: for a pooled
// object that has no business out of sight (it goes back among the idle).

#include "engine/Component.h"

namespace game {

class ObjectDisabler final : public engine::Component {
  SKY_COMPONENT(ObjectDisabler)
 public:
  // No frame calls: the visibility pass tells it all it needs.
  ObjectDisabler() : Component(false) {}
  void OnUnseen() override;
};

}  // namespace game
