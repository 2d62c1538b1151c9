#pragma once
// Text labels to glyph quads: UTF-8, "\n", greedy word wrap inside the rect,
// left / centre / right alignment, the block centred vertically. Simple rich
// text is understood: <color=#rrggbb[aa]> (or a few colour names) and
// </color> colour their span; <b>, <i> and <size=..> are accepted and dropped.

#include <string>
#include <string_view>
#include <vector>

#include "engine/UI.h"
#include "render/FontAtlas.h"

namespace render {

struct GlyphQuad {
  engine::Vec2 min{0};  // target units, y up
  engine::Vec2 max{0};
  engine::Vec2 uvMin{0};
  engine::Vec2 uvMax{0};
  engine::Color color{1};
};

struct TextStyle {
  float pixelSize = 32;  // the font's full height in target units
  engine::Text::Align align = engine::Text::Align::Center;
  engine::Color color{1};
  bool richText = true;
  bool wrap = true;
};

class TextLayout {
 public:
  TextLayout() { lines_.reserve(32); }

  // Appends one quad per visible glyph of `text` laid out in `rect`; returns
  // the number of lines. Steady use does not allocate (out and the line list
  // keep their capacity).
  int Layout(const FontAtlas& font, std::string_view text, const engine::Rect& rect,
             const TextStyle& style, std::vector<GlyphQuad>& out);

  // The characters that would be drawn, tags removed (what a reader sees).
  static std::string Plain(std::string_view text, bool richText);

 private:
  struct Line {
    size_t begin = 0;  // byte offsets into the text
    size_t end = 0;
    float width = 0;
  };
  std::vector<Line> lines_;
};

}  // namespace render
