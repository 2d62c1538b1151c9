/*
 * Lays out strings with a real font and checks the glyph quads that come back for position, size,
 * colour and glyph choice. The fixture shares one atlas across its suite, and each call to its
 * layout helper replaces the quads that the ink measurement and the assertions then read. Those
 * tests are skipped when no font can be loaded. The tag-stripping test at the end stands outside
 * the fixture and needs no font.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "render/FontPath.h"
#include "render/TextLayout.h"

namespace render {
namespace {

using engine::Color;
using engine::Rect;
using engine::Text;
using engine::Vec2;

class TextLayoutTest : public ::testing::Test {
 protected:
  // The raw static pointer owns the atlas from release() until TearDownTestSuite deletes it. It
  // stays null when no font path is found, which is what SetUp tests for.
  static void SetUpTestSuite() {
    const std::string path = TestFontPath();
    if (!path.empty()) font_ = FontAtlas::Load({path}).release();
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  // A skip here also keeps the test body from running, so the bodies can dereference font_ without
  // checking it.
  void SetUp() override {
    if (!font_) GTEST_SKIP() << "the DejaVu font is not installed";
  }

  // Returns what Layout returns, which the tests read as the number of lines. Measure a result
  // before the next call, since that clears the quads.
  int Lay(std::string_view text, Rect rect, TextStyle style = {}) {
    quads_.clear();
    return layout_.Layout(*font_, text, rect, style, quads_);
  }
  // Starts from an inverted box so that the first quad sets both corners. With no quads the box
  // stays inverted.
  Rect Ink() const {
    Rect r{Vec2(1e9f), Vec2(-1e9f)};
    for (const GlyphQuad& q : quads_) {
      r.min = glm::min(r.min, q.min);
      r.max = glm::max(r.max, q.max);
    }
    return r;
  }

  static inline FontAtlas* font_ = nullptr;
  TextLayout layout_;
  std::vector<GlyphQuad> quads_;
};

const Rect kBox{Vec2(100, 200), Vec2(500, 300)};

TEST_F(TextLayoutTest, AlignmentPlacesTheLineInTheRectAndTheBlockIsCentredVertically) {
  struct Case {
    Text::Align align;
    const char* name;
  };
  for (const Case& c : {Case{Text::Align::Left, "left"}, Case{Text::Align::Center, "centre"},
                        Case{Text::Align::Right, "right"}}) {
    TextStyle style;
    style.pixelSize = 40;
    style.align = c.align;
    ASSERT_EQ(Lay("Hello", kBox, style), 1) << c.name;
    ASSERT_EQ(quads_.size(), 5u) << c.name;
    const Rect ink = Ink();
    if (c.align == Text::Align::Left) {
      EXPECT_NEAR(ink.min.x, kBox.min.x, 6) << c.name;
    } else if (c.align == Text::Align::Right) {
      EXPECT_NEAR(ink.max.x, kBox.max.x, 6) << c.name;
    } else {
      EXPECT_NEAR(ink.Center().x, kBox.Center().x, 6) << c.name;
    }
    // Capitals and lower case without descenders sit a little above the middle.
    EXPECT_NEAR(ink.Center().y, kBox.Center().y, 8) << c.name;
  }
}

TEST_F(TextLayoutTest, TheSizeScalesTheGlyphs) {
  TextStyle small, big;
  small.pixelSize = 20;
  big.pixelSize = 60;
  Lay("W", kBox, small);
  const float w20 = Ink().Size().x;
  Lay("W", kBox, big);
  EXPECT_NEAR(Ink().Size().x / w20, 3.0f, 0.1f);
}

TEST_F(TextLayoutTest, NewlinesStackLinesDownwards) {
  TextStyle style;
  style.pixelSize = 30;
  ASSERT_EQ(Lay("AB\nCD", kBox, style), 2);
  ASSERT_EQ(quads_.size(), 4u);
  // Y grows upwards, so the first line has the larger values. Quads 0 and 2 are A and C, the first
  // letter of each line.
  EXPECT_GT(quads_[0].min.y, quads_[2].max.y - 4) << "the first line is above the second";
  // LineHeight is in units of the baked size, hence the scaling by 30 / kBakeSize.
  EXPECT_NEAR(quads_[0].min.y - quads_[2].min.y, font_->LineHeight() * 30 / FontAtlas::kBakeSize,
              1);
  // Two newlines separate three empty lines, which count as lines although they draw nothing.
  EXPECT_EQ(Lay("\n\n", kBox, style), 3);
  EXPECT_TRUE(quads_.empty());
}

TEST_F(TextLayoutTest, LongTextWrapsAtSpacesInsideTheRect) {
  TextStyle style;
  style.pixelSize = 30;
  const Rect narrow{Vec2(0, 0), Vec2(200, 400)};
  const int lines = Lay("Tap to play the game again and again", narrow, style);
  EXPECT_GE(lines, 3);
  for (const GlyphQuad& q : quads_) {
    EXPECT_GE(q.min.x, narrow.min.x - 4);
    EXPECT_LE(q.max.x, narrow.max.x + 4);
  }
  // The words have 3+2+4+3+4+5+3+5 = 29 letters.
  EXPECT_EQ(quads_.size(), 29u) << "every letter, none of the spaces at the breaks";
  // A word longer than the rect is broken between letters rather than lost.
  EXPECT_GE(Lay("Supercalifragilistic", Rect{Vec2(0), Vec2(80, 400)}, style), 2);
  EXPECT_EQ(quads_.size(), 20u);
  style.wrap = false;
  EXPECT_EQ(Lay("Tap to play the game again and again", narrow, style), 1);
}

TEST_F(TextLayoutTest, ColourTagsColourTheirSpanAndTheBaseAlphaStillApplies) {
  TextStyle style;
  style.color = Color(1, 1, 1, 0.5f);
  Lay("A<color=#ff000080>B<color=blue>C</color>D</color>E", kBox, style);
  ASSERT_EQ(quads_.size(), 5u);
  // Tags nest: closing blue brings back red for D. Hex 80 is 128, so the red alpha is 0.5 * 128 /
  // 255, about 0.25. Blue names no alpha and gets the base 0.5, not the alpha of the red span
  // around it.
  const Color want[] = {{1, 1, 1, 0.5f},
                        {1, 0, 0, 0.5f * 128 / 255.f},
                        {0, 0, 1, 0.5f},
                        {1, 0, 0, 0.5f * 128 / 255.f},
                        {1, 1, 1, 0.5f}};
  for (size_t i = 0; i < 5; ++i)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(quads_[i].color[c], want[i][c], 1e-3f) << i << " " << c;
}

TEST_F(TextLayoutTest, InvisibleTextMakesNoQuads) {
  TextStyle style;
  style.color = Color(1, 1, 1, 0);
  Lay("faded", kBox, style);
  EXPECT_TRUE(quads_.empty());
  EXPECT_EQ(Lay("", kBox), 0);
}

TEST_F(TextLayoutTest, BadBytesDrawAsAQuestionMark) {
  // The literal is split because a hex escape would otherwise take the b as another digit.
  Lay("a\xff"
      "b",
      kBox);
  ASSERT_EQ(quads_.size(), 3u);
  EXPECT_EQ(quads_[1].uvMin, font_->Get('?').uvMin);
  Lay("\xc3\xa9", kBox);  // é
  ASSERT_EQ(quads_.size(), 1u);
  // The two bytes are one UTF-8 character: 0x03 << 6 plus 0x29 gives 0xE9.
  EXPECT_EQ(quads_[0].uvMin, font_->Get(0xE9).uvMin);
}

TEST(TextPlain, KnownTagsGoAndEverythingElseStays) {
  struct Case {
    const char* in;
    bool rich;
    const char* out;
  };
  // An opening tag with a bad colour stays as text, yet its closing tag is still removed. With
  // rich off, even known tags stay.
  const Case cases[] = {
      {"<b>Fever!</b>", true, "Fever!"},
      {"x<color=#00ff00>2</color>", true, "x2"},
      {"<color=red>hot</color> <i>and</i> <size=40>big</size>", true, "hot and big"},
      {"a < b > c", true, "a < b > c"},
      {"<unknown>tag", true, "<unknown>tag"},
      {"<color=#zzzzzz>bad</color>", true, "<color=#zzzzzz>bad"},
      {"<b>plain</b>", false, "<b>plain</b>"},
      {"unclosed <color=#ff0000", true, "unclosed <color=#ff0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextLayout::Plain(c.in, c.rich), c.out) << c.in;
}

}  // namespace
}  // namespace render
