#pragma once
// A card that comes up from below the screen each time its panel is shown,
// over a shade that darkens as it comes: what lay under it (the wreck of a
// death) stays in view for the first moments. Only where things are drawn
// changes; the card's buttons answer from the first frame, as they did.

#include "engine/Component.h"
#include "engine/UI.h"

namespace game {

class SlideIn final : public engine::Component {
  SKY_COMPONENT(SlideIn)
 public:
  engine::UIElement* Card = nullptr;  // moved through its anchored position
  engine::Image* Shade = nullptr;     // faded in to its own alpha; may be none
  float From = -1900;   // reference pixels below its place where the card starts
  float Hold = 0.15f;   // seconds it waits there
  float Length = 0.5f;  // seconds from the panel's showing until the card is in place

  void OnEnable() override;
  void OnFrame() override;

 private:
  void Pose(float t);
  bool taken_ = false;  // the card's place and the shade's alpha, taken once
  engine::Vec2 at_{0};
  float shadeAlpha_ = 0;
  float age_ = -1;  // negative: in place
};

}  // namespace game
