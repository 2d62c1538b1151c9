#pragma once
// Keeps a world-space canvas turned the way the main camera looks, so its
// text reads from the front wherever the orbit has carried the camera; seen
// from behind, "+1" would read "1+".

#include "engine/Component.h"

namespace game {

class FacesCamera final : public engine::Component {
  SKY_COMPONENT(FacesCamera)
 public:
  // After the orbit has moved the camera this frame, before the drawing.
  void OnLateFrame() override;
};

}  // namespace game
