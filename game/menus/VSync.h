#pragma once
// The frame rate: vertical sync off and a steady 60 frames a second, asked of
// the platform at creation and whenever SetVsync0_60FPS is called.

#include "engine/Component.h"

namespace game {

class VSync final : public engine::Component {
  SKY_COMPONENT(VSync)
 public:
  static constexpr int kTargetFrameRate = 60;

  void OnCreate() override;
  void SetVsync0_60FPS();
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
