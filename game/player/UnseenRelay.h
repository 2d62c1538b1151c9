#pragma once
// On a plane's drawing-only model: the renderer sits here, so the engine's
// "no camera sees it" arrives here; this hands it to the plane's body, whose
// collision control ends a run that leaves the view.

#include "engine/Component.h"

namespace game {

class UnseenRelay final : public engine::Component {
  SKY_COMPONENT(UnseenRelay)
 public:
  engine::GameObject* Body = nullptr;  // the plane whose components hear it

  void OnUnseen() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
