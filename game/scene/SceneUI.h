#pragma once
// Small helpers for laying out UI in the scene builders, in reference pixels of
// the 1080 x 1920 portrait canvas.

#include <string>
#include <string_view>

#include "engine/UI.h"
#include "engine/World.h"

namespace game {

// The interface's dark text and icons, dark enough to read against the sky.
inline constexpr engine::Color kInk{0.08f, 0.12f, 0.25f, 1};

// Where a UI element sits in its parent; zero-initialised fields mean a
// centred 100 x 100 rect.
struct UIRect {
  engine::Vec2 anchorMin{0.5f};
  engine::Vec2 anchorMax{0.5f};
  engine::Vec2 pivot{0.5f};
  engine::Vec2 position{0};
  engine::Vec2 size{100, 100};
};

// Fills the parent: anchors at the corners, no offsets.
inline UIRect Stretch() {
  return {.anchorMin = engine::Vec2(0), .anchorMax = engine::Vec2(1), .size = engine::Vec2(0)};
}

void Place(engine::UIElement& e, const UIRect& rect);

// A panel: a full-parent rect that only groups its children (draws nothing,
// takes no pointers).
engine::GameObject& MakePanel(engine::World& world, std::string name, engine::GameObject& parent);

struct LabelStyle {
  float fontSize = 64;
  engine::Color color{1};
  engine::Text::Align align = engine::Text::Align::Center;
};
engine::Text& MakeLabel(engine::World& world, std::string name, engine::GameObject& parent,
                        std::string_view text, const UIRect& rect, const LabelStyle& style = {});

engine::Image& MakeImage(engine::World& world, std::string name, engine::GameObject& parent,
                         const UIRect& rect, engine::Color color);

}  // namespace game
