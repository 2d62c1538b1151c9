#include "render/UiBuilder.h"

#include <algorithm>
#include <glm/ext/matrix_transform.hpp>
#include <string_view>

#include "engine/GameObject.h"

namespace render {

namespace {

using engine::Color;
using engine::Rect;

// Sprites the renderer draws itself; any other name is a plain rect.
UiKind SpriteKind(std::string_view sprite, float& radius, const Rect& r) {
  const float half = std::min(r.Size().x, r.Size().y) * 0.5f;
  if (sprite == "Circle" || sprite == "Knob") {
    radius = half;
    return UiKind::Rect;
  }
  if (sprite == "Ring") {
    radius = half;
    return UiKind::Ring;
  }
  if (sprite == "Frame" || sprite == "Box") return UiKind::Frame;
  return UiKind::Rect;
}

// Buttons without an image are pills: the modern, thumb-friendly shape.
float PillRadius(const Rect& r) {
  return std::min(r.Size().x, r.Size().y) * 0.5f;
}

}  // namespace

Color UiBuilder::ButtonColor(const engine::Button& b) {
  if (!b.interactable) return b.disabledColor;
  return b.Pressed() ? b.pressedColor : b.normalColor;
}

int UiBuilder::LayerOf(const engine::Canvas* canvas) {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].canvas == canvas) return int(i) + 1;
  const float s = canvas->worldScale;
  layers_.push_back({canvas, glm::scale(canvas->Object().LocalToWorld(), engine::Vec3(s, s, s))});
  return int(layers_.size());
}

void UiBuilder::Build(engine::World& world, const FontAtlas* font) {
  batch_.Clear();
  layers_.clear();
  engine::CollectUI(world, elements_);
  for (int pass = 0; pass < 2; ++pass) {
    const bool worldPass = pass == 0;
    for (engine::UIElement* e : elements_) {
      const engine::Canvas* canvas = e->GetCanvas();
      const bool inWorld = canvas && canvas->worldSpace;
      if (inWorld != worldPass) continue;
      batch_.SetLayer(inWorld ? LayerOf(canvas) : 0);
      Add(*e, font);
    }
  }
}

void UiBuilder::Add(engine::UIElement& e, const FontAtlas* font) {
  const Rect r = e.ScreenRect();
  const float scale = e.CanvasScale();
  if (auto* image = dynamic_cast<engine::Image*>(&e)) {
    UiRectStyle s;
    s.color = image->color;
    if (const auto* b = image->Object().GetComponent<engine::Button>()) s.color *= ButtonColor(*b);
    s.radius = image->cornerRadius * scale;
    s.fill = image->fill;
    s.fillAmount = engine::Clamp(image->fillAmount, 0, 1);
    if (image->texture) {
      s.kind = UiKind::Textured;
      s.texture = image->texture;
    } else if (!image->sprite.empty()) {
      s.kind = SpriteKind(image->sprite, s.radius, r);
    }
    batch_.AddRect(r, s);
    return;
  }
  if (auto* text = dynamic_cast<engine::Text*>(&e)) {
    if (!font || text->GetText().empty()) return;
    TextStyle style;
    style.pixelSize = text->fontSize * scale;
    style.align = text->align;
    style.color = text->color;
    style.richText = text->richText;
    glyphs_.clear();
    layout_.Layout(*font, text->GetText(), r, style, glyphs_);
    batch_.AddGlyphs(glyphs_);
    return;
  }
  if (auto* button = dynamic_cast<engine::Button*>(&e)) {
    if (button->Object().GetComponent<engine::Image>()) return;  // the image shows the state
    UiRectStyle s;
    s.color = ButtonColor(*button);
    s.radius = PillRadius(r);
    batch_.AddRect(r, s);
    return;
  }
  if (auto* slider = dynamic_cast<engine::Slider*>(&e)) {
    UiRectStyle back;
    back.color = slider->backColor;
    back.radius = PillRadius(r);
    batch_.AddRect(r, back);
    UiRectStyle fill = back;
    fill.color = slider->fillColor;
    fill.fill = engine::Image::Fill::Horizontal;
    fill.fillAmount = slider->Normalized();
    batch_.AddRect(r, fill);
  }
}

}  // namespace render
