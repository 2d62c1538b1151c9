#include "game/ui/SlideIn.h"

#include <algorithm>

#include "engine/World.h"

namespace game {

void SlideIn::OnEnable() {
  if (!taken_) {
    if (Card) at_ = Card->anchoredPosition;
    if (Shade) shadeAlpha_ = Shade->color.w;
    taken_ = true;
  }
  age_ = 0;
  Pose(0);
}

void SlideIn::OnFrame() {
  if (age_ < 0) return;
  // Game time, as the panel's intro: a pause holds the card where it is.
  age_ += GetWorld().time.deltaTime;
  Pose(age_);
  if (age_ >= Length) age_ = -1;
}

void SlideIn::Pose(float t) {
  const float travel = std::max(Length - Hold, 1e-3f);
  const float k = std::clamp((t - Hold) / travel, 0.0f, 1.0f);
  const float eased = 1 - (1 - k) * (1 - k) * (1 - k);
  if (Card) Card->anchoredPosition = at_ + engine::Vec2(0, From * (1 - eased));
  if (Shade) Shade->color.w = shadeAlpha_ * std::clamp(t / std::max(Length, 1e-3f), 0.0f, 1.0f);
}

}  // namespace game
