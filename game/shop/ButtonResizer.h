#pragma once
// Makes the chosen tab of the shop stand out: the selected tab grows, its
// neighbour shrinks back. Sizes are in reference pixels of the canvas.

#include "engine/Component.h"
#include "engine/UI.h"

namespace game {

class ButtonResizer final : public engine::Component {
  SKY_COMPONENT(ButtonResizer)
 public:
  static constexpr engine::Vec2 kBig{325, 55};
  static constexpr engine::Vec2 kBackgroundsSmall{270, 40};
  static constexpr engine::Vec2 kColorsSmall{220, 40};
  static constexpr engine::Vec2 kTexturesSmall{250, 40};

  // ---- fields, in declared order; set in the scene ----
  engine::UIElement* BackgorundsButton = nullptr;
  engine::UIElement* PaperPlanesButton = nullptr;  // never resized
  engine::UIElement* ColorsButton = nullptr;
  engine::UIElement* TexturesButton = nullptr;

  void Backgrounds();
  void PaperPlanes();
  void Textures();
  void Colors();
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
