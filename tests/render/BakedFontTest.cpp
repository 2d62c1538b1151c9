/*
 * Checks the font atlas that is linked into the program: it must equal a new bake from the font
 * file byte for byte, have metrics that fit the bake size, and show ink for the characters and
 * icons the renderer draws. One atlas is loaded for the whole suite and shared through a static
 * pointer, and the tests only read it. If it fails to load, the tests skip where the font is
 * missing and fail where it is installed.
 */
#include <gtest/gtest.h>

#include "render/BakedFont.h"
#include "render/FontPath.h"
#include "render/Icons.h"

namespace render {
namespace {

class BakedFontTest : public ::testing::Test {
 protected:
  // release() hands the atlas to a plain static pointer, which TearDownTestSuite deletes. When
  // loading fails, the pointer is null and error_ holds the reason that SetUp reports.
  static void SetUpTestSuite() { baked_ = LoadBakedFont(&error_).release(); }
  static void TearDownTestSuite() {
    delete baked_;
    baked_ = nullptr;
  }
  void SetUp() override {
    if (!baked_ && TestFontPath().empty()) GTEST_SKIP() << "the DejaVu font is not installed";
    ASSERT_NE(baked_, nullptr) << "the font is installed, but: " << error_;
  }
  // Whether any pixel in the glyph's box is ink, and whether its corner is not.
  static bool Inked(const Glyph& g) {
    // Adding 0.5 before the cut to int rounds to the nearest pixel, so a product that comes out as
    // 299.9999 gives column 300 and not 299.
    const int x0 = int(g.uvMin.x * float(baked_->Width()) + 0.5f);
    const int x1 = int(g.uvMax.x * float(baked_->Width()) + 0.5f);
    // Rows run top down in the atlas, so uvMax.y is the smaller value and gives the first row.
    const int y0 = int(g.uvMax.y * float(baked_->Height()) + 0.5f);
    const int y1 = int(g.uvMin.y * float(baked_->Height()) + 0.5f);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (baked_->Pixels()[size_t(y) * size_t(baked_->Width()) + size_t(x)] > FontAtlas::kOnEdge)
          return true;
    return false;
  }
  // Looks at the first pixel of the padded box, which must lie below the edge value; ink there
  // would mean the padding is too small or a neighbour reaches in.
  static bool CornerIsOutside(const Glyph& g) {
    const int x = int(g.uvMin.x * float(baked_->Width()) + 0.5f);
    const int y = int(g.uvMax.y * float(baked_->Height()) + 0.5f);
    return baked_->Pixels()[size_t(y) * size_t(baked_->Width()) + size_t(x)] < FontAtlas::kOnEdge;
  }
  static inline FontAtlas* baked_ = nullptr;
  static inline std::string error_;
};

TEST_F(BakedFontTest, TheLinkedAtlasIsExactlyWhatTheBakerMakesFromTheFont) {
  const std::string path = TestFontPath();
  if (path.empty()) GTEST_SKIP() << "the font to bake again is not installed";
  const auto fresh = FontAtlas::Load({path});
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(baked_->Pixels() == fresh->Pixels());
  const std::vector<uint8_t> a = baked_->Serialize(), b = fresh->Serialize();
  ASSERT_EQ(a.size(), b.size());
  // The size stands for no difference found, and the loop stops at the first mismatch, so the
  // message can name the byte.
  size_t firstDifference = a.size();
  for (size_t i = 0; i < a.size() && firstDifference == a.size(); ++i)
    if (a[i] != b[i]) firstDifference = i;
  EXPECT_EQ(firstDifference, a.size())
      << "the baked copy is stale or differs from byte " << firstDifference;
  EXPECT_EQ(a, std::vector<uint8_t>(BakedFontBytes().begin(), BakedFontBytes().end()))
      << "reading the bytes back and writing them again changes nothing";
}

TEST_F(BakedFontTest, MetricsAreThoseOfTheBakeSize) {
  EXPECT_GT(baked_->Ascent(), 0);
  EXPECT_LT(baked_->Descent(), 0);
  EXPECT_NEAR(baked_->Ascent() - baked_->Descent(), FontAtlas::kBakeSize, 0.5f);
  EXPECT_GE(baked_->LineHeight(), baked_->Ascent() - baked_->Descent());
  EXPECT_EQ(baked_->Width(), 1024);
  EXPECT_EQ(baked_->Height() % 8, 0);
  EXPECT_EQ(baked_->Pixels().size(), size_t(baked_->Width()) * size_t(baked_->Height()));
  EXPECT_LT(baked_->Kerning('A', 'V'), 0);
}

TEST_F(BakedFontTest, EveryCharacterTheRendererDrawsIsBakedWithInk) {
  std::vector<uint32_t> wanted;
  // Leaves out 0x7F to 0x9F, which are control characters and have no glyph.
  for (uint32_t cp = FontAtlas::kFirst; cp <= FontAtlas::kLast; ++cp)
    if (cp < 0x7F || cp >= 0xA0) wanted.push_back(cp);
  wanted.insert(wanted.end(), std::begin(FontAtlas::kExtras), std::end(FontAtlas::kExtras));
  int inked = 0;
  for (const uint32_t cp : wanted) {
    SCOPED_TRACE(cp);
    ASSERT_TRUE(baked_->Has(cp));
    const Glyph& g = baked_->Get(cp);
    EXPECT_GT(g.advance, 0);
    // Blanks have no box to look into, yet they stay in wanted.size(), so the allowance of 4 below
    // has to cover them too.
    if (g.size.x == 0) continue;  // blanks: the spaces
    EXPECT_GE(g.uvMin.x, 0);
    EXPECT_LE(g.uvMax.x, 1);
    EXPECT_GE(g.uvMax.y, 0);
    EXPECT_LE(g.uvMin.y, 1);
    EXPECT_TRUE(CornerIsOutside(g));
    inked += Inked(g);
  }
  // A soft hyphen or two may draw almost nothing; everything else is ink.
  EXPECT_GE(inked, int(wanted.size()) - 4);
  EXPECT_FALSE(baked_->Has(0x4E00));
  // Compares addresses: an unknown character gets the question mark's own glyph, not a copy of it.
  EXPECT_EQ(&baked_->Get(0x4E00), &baked_->Get('?'));
}

TEST_F(BakedFontTest, EveryIconIsBakedWithInk) {
  size_t count = 0;
  const Icon* icons = Icons(count);
  ASSERT_GT(count, 0u);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(icons[i].name);
    const Glyph* g = baked_->Icon(icons[i].name);
    ASSERT_NE(g, nullptr);
    // The padding lies on both sides of the icon, hence twice.
    EXPECT_EQ(g->size.x, float(FontAtlas::kIconSize + 2 * FontAtlas::kPadding));
    EXPECT_TRUE(Inked(*g));
    EXPECT_TRUE(CornerIsOutside(*g));
  }
  EXPECT_EQ(baked_->Icon("NoSuchIcon"), nullptr);
}

}  // namespace
}  // namespace render
