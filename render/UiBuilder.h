#pragma once
// Walks the live UI in draw order and fills a UiBatch: world-space canvases
// first (each its own layer, placed by its object's transform), then the
// screen. Images (colour, sprite or texture, rounded, with fill), text,
// buttons (tinted by state), sliders. Pure CPU, so tests can read the result.

#include <vector>

#include "engine/World.h"
#include "render/FontAtlas.h"
#include "render/TextLayout.h"
#include "render/UiBatch.h"

namespace render {

class UiBuilder {
 public:
  UiBuilder() {
    elements_.reserve(256);
    glyphs_.reserve(512);
    layers_.reserve(8);
  }

  // font may be null: text is then left out.
  void Build(const engine::World& world, const FontAtlas* font);

  const UiBatch& Batch() const { return batch_; }
  // World transform of layer i (1-based; layer 0 is the screen).
  const engine::Mat4& LayerTransform(int layer) const {
    return layers_[size_t(layer - 1)].transform;
  }
  int LayerCount() const { return int(layers_.size()); }
  // The colour a button shows for its state (normal, pressed, disabled).
  static engine::Color ButtonColor(const engine::Button& b);

 private:
  struct Layer {
    const engine::Canvas* canvas = nullptr;
    engine::Mat4 transform{1};
  };
  int LayerOf(const engine::Canvas* canvas);
  void Add(engine::UIElement& e, const FontAtlas* font);
  void AddIcon(const Glyph& icon, const engine::Rect& r, const engine::Color& color);

  UiBatch batch_;
  TextLayout layout_;
  std::vector<engine::UIElement*> elements_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<Layer> layers_;
};

}  // namespace render
