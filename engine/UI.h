#pragma once
// The user interface as data, for a portrait screen of any aspect: rectangles
// with anchors under a canvas, panels and images (with fill), text labels,
// buttons, sliders and the full-screen touch control.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Render.h"

namespace engine {

class Canvas;
class World;

struct Rect {
  Vec2 min{0};  // pixels, origin at the bottom left
  Vec2 max{0};
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
};

// Base of everything on a canvas. Layout follows the usual anchor model: the
// anchors are fractions of the parent rect, offsets are in reference pixels.
// The parent rect is that of the nearest ancestor carrying a UI element; a
// screen canvas, or an element with no UI ancestor, takes the whole screen.
// rect size = anchor span + sizeDelta * scale; the pivot point sits at the
// pivot's place between the anchors plus anchoredPosition * scale.
class UIElement : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100, 100};
  bool raycastTarget = false;  // swallows pointers that land on it

  // Screen-space rect for the world's current screen size.
  Rect ScreenRect() const;
  // Scale from reference pixels to screen pixels (of the canvas above; 1 with
  // no canvas or under a world-space canvas).
  float CanvasScale() const;
  // The canvas this element is laid out under (itself for a Canvas); none
  // for an element outside any canvas.
  Canvas* GetCanvas() const;

 protected:
  UIElement() : Component(false) {}
  void Attached() override;
  void Detached() override;
};

// Root of a UI tree; lays out children against the screen, scaled so that the
// reference resolution fits (matching width on tall screens, height on wide):
// scale = min(screen w / reference w, screen h / reference h). A world-space
// canvas is a rect of sizeDelta units around its own origin, at scale 1; it is
// drawn in the world and takes no pointers.
class Canvas final : public UIElement {
  SKY_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1080, 1920};
  int sortOrder = 0;
  // A canvas placed in the world (the plus text) rather than over the screen.
  bool worldSpace = false;
  float worldScale = 0.01f;
};

class Image final : public UIElement {
  SKY_COMPONENT(Image)
 public:
  enum class Fill { None, Horizontal, Vertical, Radial360 };
  Color color{1};
  std::string sprite;  // name of a sprite the renderer knows; empty: plain rect
  TextureRef texture;  // drawn instead of the sprite when set
  Fill fill = Fill::None;
  float fillAmount = 1;
  float cornerRadius = 0;  // reference pixels
  Image() { raycastTarget = true; }
  void Reflect(Reflector& r) override;
};

class Text final : public UIElement {
  SKY_COMPONENT(Text)
 public:
  enum class Align { Left, Center, Right };
  Color color{1};
  float fontSize = 48;  // reference pixels
  Align align = Align::Center;
  bool richText = true;

  const std::string& GetText() const { return text_; }
  // Reuses the label's buffer, so steady updates do not allocate.
  void SetText(std::string_view t) { text_.assign(t.data(), t.size()); }
  void SetInt(long long v);
  void Reflect(Reflector& r) override;

 private:
  std::string text_;
};

class Button final : public UIElement {
  SKY_COMPONENT(Button)
 public:
  bool interactable = true;
  Color normalColor{1};
  Color pressedColor{0.8f, 0.8f, 0.8f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
  std::vector<std::function<void()>> onClick;  // bound in the scene

  Button() { raycastTarget = true; }
  // Invokes the bound operations in order, if interactable. A pointer clicks
  // it on release inside its rect after going down on it.
  void Click();
  bool Pressed() const { return pressed_; }
  void Reflect(Reflector& r) override;

 private:
  friend struct InputDispatch;
  friend void ProcessInput(World& world);
  bool pressed_ = false;
};

class Slider final : public UIElement {
  SKY_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  Color backColor{0, 0, 0, 0.35f};
  Color fillColor{1, 0.8f, 0.2f, 1};

  float Value() const { return value_; }
  // Clamped to [minValue, maxValue].
  void SetValue(float v);
  float Normalized() const;
  void Reflect(Reflector& r) override;

 private:
  float value_ = 0;
};

// The full-screen one-touch control: press and release call the bound operations.
class TouchControl final : public UIElement {
  SKY_COMPONENT(TouchControl)
 public:
  std::vector<std::function<void()>> onPress;
  std::vector<std::function<void()>> onRelease;
  TouchControl() {
    raycastTarget = true;
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    sizeDelta = Vec2(0);
  }
  void Press();
  void Release();
  bool Held() const { return held_; }
  void Reflect(Reflector& r) override;

 private:
  bool held_ = false;
};

// Live UI elements in draw order: depth first in child order under each root
// (canvases by sortOrder, then creation order; a root without a canvas sorts
// as 0). A disabled canvas hides its tree.
void CollectUI(const World& world, std::vector<UIElement*>& out);

}  // namespace engine
