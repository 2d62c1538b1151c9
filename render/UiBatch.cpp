/*
 * Collects quads in draw order into one vertex array and cuts it into consecutive runs, each
 * needing at most one texture or the font atlas. Every add first settles which run the quad
 * belongs to, then appends six vertices and raises that run's count, so the order of those two
 * steps matters. The current layer is state set beforehand and applies to whatever is added next.
 */
#include "render/UiBatch.h"

namespace render {

void UiBatch::Clear() {
  vertices_.clear();
  runs_.clear();
  layer_ = 0;
}

void UiBatch::Need(bool font, const engine::TextureRef& texture, bool shapeOnly) {
  if (!runs_.empty()) {
    Run& last = runs_.back();
    const bool unbound = !last.font && !last.texture;
    if (last.layer == layer_) {
      if (shapeOnly) return;
      // A run holding only shapes takes on the first font or texture that follows. Rect, text,
      // rect, image therefore makes two runs: the first three share the font's, the image opens
      // its own.
      if (unbound) {
        last.font = font;
        last.texture = texture;
        return;
      }
      if (last.font == font && (font || last.texture == texture)) return;
    }
  }
  Run run;
  run.layer = layer_;
  run.font = !shapeOnly && font;
  run.texture = shapeOnly ? nullptr : texture;
  run.first = uint32_t(vertices_.size());
  runs_.push_back(std::move(run));
}

void UiBatch::Quad(engine::Vec2 min, engine::Vec2 max, engine::Vec2 uvMin, engine::Vec2 uvMax,
                   const engine::Vec4& color, const engine::Vec4& shapeOf,
                   const engine::Vec4& params, engine::Vec2 centre) {
  auto v = [&](float x, float y, float u, float w) {
    UiVertex out;
    out.position = engine::Vec2(x, y);
    out.uv = engine::Vec2(u, w);
    out.color = color;
    out.shape = engine::Vec4(x - centre.x, y - centre.y, shapeOf.z, shapeOf.w);
    out.params = params;
    vertices_.push_back(out);
  };
  // Both triangles wind counter-clockwise with y up and share the min-to-max diagonal.
  v(min.x, min.y, uvMin.x, uvMin.y);
  v(max.x, min.y, uvMax.x, uvMin.y);
  v(max.x, max.y, uvMax.x, uvMax.y);
  v(min.x, min.y, uvMin.x, uvMin.y);
  v(max.x, max.y, uvMax.x, uvMax.y);
  v(min.x, max.y, uvMin.x, uvMax.y);
  runs_.back().count += 6;
}

void UiBatch::AddRect(const engine::Rect& r, const UiRectStyle& s) {
  // The negated tests here and below also turn away NaN.
  if (!(s.color.w > 0.001f)) return;
  const engine::Vec2 size = r.Size();
  if (!(size.x > 0) || !(size.y > 0)) return;
  if (s.fill != engine::Image::Fill::None && !(s.fillAmount > 0)) return;
  // A textured style without a texture falls back to a plain rect and needs no binding.
  const bool textured = s.kind == UiKind::Textured && s.texture;
  Need(false, textured ? s.texture : nullptr, !textured);
  const UiKind kind = s.kind == UiKind::Textured && !textured ? UiKind::Rect : s.kind;
  const engine::Vec2 half = size * 0.5f;
  const engine::Vec4 params(s.radius, float(int(kind)), s.fillAmount, float(int(s.fill)));
  Quad(r.min, r.max, engine::Vec2(0), engine::Vec2(1), s.color, engine::Vec4(0, 0, half), params,
       r.Center());
}

void UiBatch::AddGlyphs(const std::vector<GlyphQuad>& glyphs) {
  if (glyphs.empty()) return;
  Need(true, nullptr, false);
  const engine::Vec4 params(0, float(int(UiKind::Text)), 1, 0);
  for (const GlyphQuad& g : glyphs)
    Quad(g.min, g.max, g.uvMin, g.uvMax, g.color, engine::Vec4(0), params, (g.min + g.max) * 0.5f);
}

}  // namespace render
