#include "render/UiBuilder.h"

#include <algorithm>
#include <glm/ext/matrix_transform.hpp>
#include <string_view>

#include "engine/GameObject.h"

namespace render {

namespace {

using engine::Color;
using engine::Rect;

// Sprites drawn as shapes: circles, rings and the shop's frames (stretched to
// the image, whatever its aspect). Other names are icons of the atlas.
bool SpriteShape(std::string_view sprite, const Rect& r, UiRectStyle& s) {
  // Half the shorter side is the largest radius that fits, so a square becomes a full circle.
  const float half = std::min(r.Size().x, r.Size().y) * 0.5f;
  if (sprite == "Circle" || sprite == "Knob") {
    s.radius = half;
    return true;
  }
  if (sprite == "Ring") {
    s.radius = half;
    s.kind = UiKind::Ring;
    return true;
  }
  const bool bold = sprite == "CheckBox";
  if (sprite == "Box" || sprite == "BoughtBox" || bold) {
    s.kind = bold ? UiKind::BoldFrame : UiKind::Frame;
    // A corner radius set on the image wins; otherwise a 100 by 60 frame gets 30 * 0.3 = 9.
    if (!(s.radius > 0)) s.radius = half * 0.3f;
    return true;
  }
  return false;
}

// Buttons without an image are pills: the modern, thumb-friendly shape.
float PillRadius(const Rect& r) {
  return std::min(r.Size().x, r.Size().y) * 0.5f;
}

}  // namespace

// Disabled outranks pressed.
Color UiBuilder::ButtonColor(const engine::Button& b) {
  if (!b.interactable) return b.disabledColor;
  return b.Pressed() ? b.pressedColor : b.normalColor;
}

// Layers are numbered from 1 in the order their canvases are first met, and the list is emptied by
// each build, so a number holds only until the next one. The canvas must not be null.
int UiBuilder::LayerOf(const engine::Canvas* canvas) {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].canvas == canvas) return int(i) + 1;
  const float s = canvas->worldScale;
  // The scale is multiplied on the right, so it applies to canvas units before the object's own
  // transform.
  layers_.push_back({canvas, glm::scale(canvas->Object().LocalToWorld(), engine::Vec3(s, s, s))});
  return int(layers_.size());
}

void UiBuilder::Build(const engine::World& world, const FontAtlas* font) {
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

void UiBuilder::AddIcon(const Glyph& icon, const Rect& r, const Color& color) {
  // Square, centred in the rect; the quad reaches into the field's padding.
  const float side = std::min(r.Size().x, r.Size().y);
  // The atlas padding scaled to the drawn size: were it an eighth of the icon size, a side of 40
  // would grow by 5 at each edge, keeping the icon itself 40 wide.
  const float pad = side * float(FontAtlas::kPadding) / float(FontAtlas::kIconSize);
  const engine::Vec2 c = r.Center();
  GlyphQuad q;
  q.min = c - engine::Vec2(side * 0.5f + pad);
  q.max = c + engine::Vec2(side * 0.5f + pad);
  q.uvMin = icon.uvMin;
  q.uvMax = icon.uvMax;
  q.color = color;
  glyphs_.clear();
  glyphs_.push_back(q);
  batch_.AddGlyphs(glyphs_);
}

namespace {

// Where an element is drawn: its layout rect grown or shrunk by the scale of
// its object and of each object above it up to its canvas, about that
// object's pivot, so a word's pop shows. The layout, and so the touch area,
// stays the unscaled rect. `k` is the vertical factor, for the type size.
Rect DrawnRect(const engine::UIElement& e, Rect r, float& k) {
  k = 1;
  // Most objects are at scale 1: only a scaled one needs its element found.
  const engine::Canvas* canvas = e.GetCanvas();
  const engine::GameObject* top = canvas ? &canvas->Object() : nullptr;
  for (const engine::GameObject* o = &e.Object(); o && o != top; o = o->Parent()) {
    const engine::Vec3 s = o->LocalScale();
    if (s.x == 1 && s.y == 1) continue;
    const engine::UIElement* ui = o == &e.Object() ? &e : o->GetComponent<engine::UIElement>();
    if (!ui) break;
    const Rect at = ui->ScreenRect();
    const engine::Vec2 p = at.min + ui->pivot * at.Size();
    const engine::Vec2 a = p + (r.min - p) * engine::Vec2(s.x, s.y);
    const engine::Vec2 b = p + (r.max - p) * engine::Vec2(s.x, s.y);
    r.min = glm::min(a, b);
    r.max = glm::max(a, b);
    k *= std::fabs(s.y);
  }
  return r;
}

}  // namespace

void UiBuilder::Add(engine::UIElement& e, const FontAtlas* font) {
  float grown = 1;
  const Rect r = DrawnRect(e, e.ScreenRect(), grown);
  const float scale = e.CanvasScale() * grown;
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
    } else if (!image->sprite.empty() && !SpriteShape(image->sprite, r, s)) {
      if (const Glyph* icon = font ? font->Icon(image->sprite) : nullptr) {
        AddIcon(*icon, r, s.color);
        return;
      }
    }
    batch_.AddRect(r, s);
    // An owned frame wears a tick in its corner, and so does the selected
    // one (the entry in use, always owned).
    if ((image->sprite == "BoughtBox" || image->sprite == "CheckBox") && font) {
      if (const Glyph* tick = font->Icon("Check")) {
        const float side = std::min(r.Size().x, r.Size().y) * 0.36f;
        AddIcon(*tick, Rect{r.max - engine::Vec2(side * 1.1f), r.max - engine::Vec2(side * 0.1f)},
                s.color);
      }
    }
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
