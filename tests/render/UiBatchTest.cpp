/*
 * Checks how rectangles and glyphs become vertices, six to a quad, and how those vertices are
 * grouped into runs that can each be drawn with one texture on one layer. Quads are appended in
 * call order, and the runs are consecutive ranges of that one vertex list. Rectangles that would
 * show nothing leave no trace in either list.
 */
#include <gtest/gtest.h>

#include "render/UiBatch.h"

namespace render {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

// 100 x 50, so the half size expected in the shape is 50 x 25.
const Rect kRect{Vec2(10, 20), Vec2(110, 70)};

engine::TextureRef Texture(const char* name) {
  return engine::MakeTexture(name, 1, 1, std::vector<uint8_t>(4, 255));
}

TEST(UiBatch, ARectIsTwoTrianglesThatKnowTheirShape) {
  UiBatch b;
  UiRectStyle s;
  s.color = Color(0.2f, 0.4f, 0.6f, 1);
  s.radius = 12;
  s.fill = engine::Image::Fill::Radial360;
  s.fillAmount = 0.25f;
  b.AddRect(kRect, s);
  ASSERT_EQ(b.Vertices().size(), 6u);
  ASSERT_EQ(b.Runs().size(), 1u);
  for (const UiVertex& v : b.Vertices()) {
    EXPECT_EQ(v.color, s.color);
    EXPECT_EQ(v.shape.z, 50);  // half size
    EXPECT_EQ(v.shape.w, 25);
    // Corner radius, kind, fill amount and fill method: the style's default kind is a plain rect,
    // 0, and Radial360 is 3.
    EXPECT_EQ(v.params, engine::Vec4(12, 0, 0.25f, 3));
    // Corner positions from the centre are the half size.
    EXPECT_EQ(std::abs(v.shape.x), 50);
    EXPECT_EQ(std::abs(v.shape.y), 25);
  }
}

TEST(UiBatch, NothingIsAddedForInvisibleEmptyOrUnfilledRects) {
  UiBatch b;
  UiRectStyle clear;
  clear.color = Color(1, 1, 1, 0);
  b.AddRect(kRect, clear);
  // Zero width, from x 5 to 5, although it is 35 high.
  b.AddRect(Rect{Vec2(5), Vec2(5, 40)}, UiRectStyle{});
  UiRectStyle empty;
  empty.fill = engine::Image::Fill::Horizontal;
  empty.fillAmount = 0;
  b.AddRect(kRect, empty);
  EXPECT_TRUE(b.Vertices().empty());
  EXPECT_TRUE(b.Runs().empty());
}

// Few draws: shapes join any run, text and images split only where the
// texture changes, and layers never share a run.
TEST(UiBatch, RunsBreakOnlyWhereTheTextureOrTheLayerChanges) {
  UiBatch b;
  const auto a = Texture("a"), c = Texture("c");
  UiRectStyle shape;
  UiRectStyle imageA;
  imageA.kind = UiKind::Textured;
  imageA.texture = a;
  UiRectStyle imageC = imageA;
  imageC.texture = c;
  std::vector<GlyphQuad> glyphs(3);
  b.AddRect(kRect, shape);   // run 0 (unbound)...
  b.AddGlyphs(glyphs);       // ...becomes the font's
  b.AddRect(kRect, shape);   // still run 0
  b.AddGlyphs(glyphs);       // still run 0
  b.AddRect(kRect, imageA);  // run 1
  b.AddRect(kRect, shape);   // run 1
  b.AddRect(kRect, imageA);  // run 1
  b.AddRect(kRect, imageC);  // run 2
  b.SetLayer(1);
  b.AddRect(kRect, shape);  // run 3
  ASSERT_EQ(b.Runs().size(), 4u);
  EXPECT_TRUE(b.Runs()[0].font);
  // Two shapes and two sets of three glyphs make 8 quads of 6 vertices.
  EXPECT_EQ(b.Runs()[0].count, 6u * 8);
  EXPECT_EQ(b.Runs()[1].texture, a);
  EXPECT_EQ(b.Runs()[1].count, 18u);
  EXPECT_EQ(b.Runs()[2].texture, c);
  EXPECT_EQ(b.Runs()[3].layer, 1);
  // Run 2 starts at 48 + 18 = 66 and holds 6 vertices, so run 3 starts at 72.
  EXPECT_EQ(b.Runs()[3].first, b.Runs()[2].first + b.Runs()[2].count);
  b.Clear();
  EXPECT_TRUE(b.Vertices().empty());
  EXPECT_TRUE(b.Runs().empty());
}

TEST(UiBatch, ATexturedRectWithoutATextureIsAPlainRect) {
  UiBatch b;
  UiRectStyle s;
  s.kind = UiKind::Textured;
  b.AddRect(kRect, s);
  ASSERT_EQ(b.Vertices().size(), 6u);
  // The kind falls back to Rect, so the vertices do not ask for a texture that the run lacks.
  EXPECT_EQ(b.Vertices()[0].params.y, float(int(UiKind::Rect)));
  EXPECT_FALSE(b.Runs()[0].texture);
}

}  // namespace
}  // namespace render
