#pragma once
// Keeps the shop's 3D models where the player sees them: the plane list's
// models over their buttons while the list is up, and the customisation
// preview of the plane on view over its preview area. The shop camera looks
// at them far from the tower; the models follow the buttons' screen rects, so
// they sit right on any screen shape. Everything turns slowly so a shape reads.

#include <vector>

#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace game {

class MarketPlaceUI;

class ShopStage final : public engine::Component {
  SKY_COMPONENT(ShopStage)
 public:
  static constexpr float kTurnSpeed = 30;    // degrees per second
  static constexpr float kDistance = 12;     // from the shop camera
  static constexpr float kFill = 0.72f;      // of the rect's width a model spans

  // ---- set in the scene ----
  engine::Camera* Camera = nullptr;  // the shop camera
  MarketPlaceUI* Shop = nullptr;
  std::vector<engine::GameObject*> ListModels;   // by plane number
  std::vector<engine::UIElement*> ListAnchors;   // the rect each list model sits on
  std::vector<engine::GameObject*> Previews;     // by plane number
  engine::UIElement* PreviewAnchor = nullptr;
  std::vector<float> Spans;  // each plane's widest extent in model units, by plane number
  float Angle = 0;           // degrees the models have turned

  void OnLateFrame() override;
  void Reflect(engine::Reflector& r) override;

 private:
  // Puts a model on the rect's centre, scaled to fill its width.
  void Place(engine::GameObject& model, const engine::UIElement& anchor, float span) const;
};

}  // namespace game
