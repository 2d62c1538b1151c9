#pragma once
// The UI's vertices for one frame: every rect, sprite, image and glyph as two
// triangles for a single shader, split into runs only where the texture or the
// layer changes (layer 0 is the screen, higher layers are world-space canvases).

#include <cstdint>
#include <vector>

#include "engine/Render.h"
#include "engine/UI.h"
#include "render/TextLayout.h"

namespace render {

struct UiVertex {
  engine::Vec2 position{0};
  engine::Vec2 uv{0};
  engine::Vec4 color{1};
  engine::Vec4 shape{0};   // position from the rect's centre, half size
  engine::Vec4 params{0};  // corner radius, kind, fill amount, fill mode
};

// What the fragment shader draws for a quad (the shader's `kind`).
enum class UiKind : int { Rect = 0, Text = 1, Textured = 2, Ring = 3, Frame = 4, BoldFrame = 5 };

struct UiRectStyle {
  engine::Color color{1};
  float radius = 0;  // target units
  UiKind kind = UiKind::Rect;
  engine::Image::Fill fill = engine::Image::Fill::None;
  float fillAmount = 1;
  engine::TextureRef texture;  // for UiKind::Textured
};

class UiBatch {
 public:
  struct Run {
    int layer = 0;
    bool font = false;           // samples the font atlas
    engine::TextureRef texture;  // samples this image (when not font)
    uint32_t first = 0;          // vertices
    uint32_t count = 0;
  };

  UiBatch() {
    vertices_.reserve(6 * 512);
    runs_.reserve(32);
  }
  void Clear();
  void SetLayer(int layer) { layer_ = layer; }
  // A rect (y up); fully transparent ones add nothing.
  void AddRect(const engine::Rect& r, const UiRectStyle& style);
  void AddGlyphs(const std::vector<GlyphQuad>& glyphs);

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<Run>& Runs() const { return runs_; }

 private:
  // Makes the last run fit the next quad (shapes fit any run of the layer).
  void Need(bool font, const engine::TextureRef& texture, bool shapeOnly);
  void Quad(engine::Vec2 min, engine::Vec2 max, engine::Vec2 uvMin, engine::Vec2 uvMax,
            const engine::Vec4& color, const engine::Vec4& shapeOf, const engine::Vec4& params,
            engine::Vec2 centre);

  std::vector<UiVertex> vertices_;
  std::vector<Run> runs_;
  int layer_ = 0;
};

}  // namespace render
