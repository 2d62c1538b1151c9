/*
 * Creates UI objects under a parent and dresses each with one component. The makers share one
 * path: create the object, add its Image or Text, run Place to copy the rect, then set the look.
 */
#include "game/scene/SceneUI.h"

namespace game {

// size lands in sizeDelta, which counts on top of the span between the anchors: with equal anchors
// it is the plain size, with Stretch it adds nothing.
void Place(engine::UIElement& e, const UIRect& rect) {
  e.anchorMin = rect.anchorMin;
  e.anchorMax = rect.anchorMax;
  e.pivot = rect.pivot;
  e.anchoredPosition = rect.position;
  e.sizeDelta = rect.size;
}

engine::GameObject& MakePanel(engine::World& world, std::string name, engine::GameObject& parent) {
  engine::GameObject& o = world.CreateObject(std::move(name), &parent);
  auto& rect = o.AddComponent<engine::Image>();
  Place(rect, Stretch());
  rect.color = engine::Color(0);
  rect.raycastTarget = false;
  return o;
}

engine::Text& MakeLabel(engine::World& world, std::string name, engine::GameObject& parent,
                        std::string_view text, const UIRect& rect, const LabelStyle& style) {
  engine::GameObject& o = world.CreateObject(std::move(name), &parent);
  auto& label = o.AddComponent<engine::Text>();
  Place(label, rect);
  label.fontSize = style.fontSize;
  label.color = style.color;
  label.align = style.align;
  label.SetText(text);
  return label;
}

engine::Image& MakeImage(engine::World& world, std::string name, engine::GameObject& parent,
                         const UIRect& rect, engine::Color color) {
  engine::GameObject& o = world.CreateObject(std::move(name), &parent);
  auto& image = o.AddComponent<engine::Image>();
  Place(image, rect);
  image.color = color;
  return image;
}

}  // namespace game
