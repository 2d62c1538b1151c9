// Placeholder bodies until this system is written; replace the whole file.
#include "engine/UI.h"
#include "engine/World.h"
#include <string>

namespace engine {
void UIElement::Attached() {}
void UIElement::Detached() {}
void Text::SetInt(long long v) { SetText(std::to_string(v)); }
void Text::Reflect(Reflector&) {}
void Button::Click() {
  if (!interactable) return;
  for (auto& f : onClick) f();
}
void Button::Reflect(Reflector&) {}
void Slider::SetValue(float v) { value_ = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
float Slider::Normalized() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0; }
void Slider::Reflect(Reflector&) {}
void TouchControl::Press() { held_ = true; for (auto& f : onPress) f(); }
void TouchControl::Release() { held_ = false; for (auto& f : onRelease) f(); }
void ProcessInput(World&) {}
}  // namespace engine
