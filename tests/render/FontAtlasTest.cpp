#include <algorithm>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "render/FontAtlas.h"
#include "render/FontPath.h"

namespace render {
namespace {

class FontAtlasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string path = TestFontPath();
    if (!path.empty()) font_ = FontAtlas::Load({path}).release();
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override {
    if (!font_) GTEST_SKIP() << "the DejaVu font is not installed";
  }
  static inline FontAtlas* font_ = nullptr;
};

TEST_F(FontAtlasTest, LettersHaveQuadsAndBlanksOnlyAnAdvance) {
  const Glyph& a = font_->Get('A');
  EXPECT_TRUE(a.present);
  EXPECT_GT(a.size.x, 20);
  EXPECT_GT(a.size.y, 30);
  EXPECT_GT(a.advance, 20);
  EXPECT_LT(a.uvMax.y, a.uvMin.y) << "atlas rows run top down";
  const Glyph& space = font_->Get(' ');
  EXPECT_TRUE(space.present);
  EXPECT_EQ(space.size.x, 0);
  EXPECT_GT(space.advance, 5);
  EXPECT_GT(font_->Ascent(), 0);
  EXPECT_LT(font_->Descent(), 0);
  // The descent is negative, so subtracting it adds the part below the baseline: the bake size is
  // the full height from top to bottom.
  EXPECT_NEAR(font_->Ascent() - font_->Descent(), FontAtlas::kBakeSize, 0.5f);
}

TEST_F(FontAtlasTest, LatinLettersAndSymbolsAreBakedAndOthersFallBackToAQuestionMark) {
  for (uint32_t cp : {uint32_t(0xE9), uint32_t(0xDC), uint32_t(0x2605), uint32_t(0x2022)})
    EXPECT_TRUE(font_->Has(cp)) << cp;
  EXPECT_FALSE(font_->Has(0x4E00));
  EXPECT_EQ(&font_->Get(0x4E00), &font_->Get('?'));
  EXPECT_FALSE(font_->Has(0x85)) << "control characters are not glyphs";
}

TEST_F(FontAtlasTest, TheFieldIsInsideAndOutsideAroundEachGlyph) {
  const Glyph& o = font_->Get('O');
  // Centre of the glyph's box (inside the counter of the O is outside the ink),
  // and a corner of its padded box: outside.
  const auto at = [&](float u, float v) {
    // Cuts down to the pixel that contains the point, so u and v must stay below 1.
    const int x = int(u * float(font_->Width())), y = int(v * float(font_->Height()));
    return font_->Pixels()[size_t(y) * size_t(font_->Width()) + size_t(x)];
  };
  // Half a pixel is added to aim at the middle of the corner pixel. For a box that starts at
  // column 10 the product is about 10.5, which cuts to 10 even with a small rounding error.
  EXPECT_LT(at(o.uvMin.x + 0.5f / font_->Width(), o.uvMax.y + 0.5f / font_->Height()), 40);
  const Glyph& i = font_->Get('I');
  EXPECT_GT(at((i.uvMin.x + i.uvMax.x) * 0.5f, (i.uvMin.y + i.uvMax.y) * 0.5f), FontAtlas::kOnEdge)
      << "the middle of the I's stem is ink";
}

TEST_F(FontAtlasTest, KerningPullsAVPairsTogether) {
  EXPECT_LT(font_->Kerning('A', 'V'), 0);
  // A character beyond the table has to give 0 and must not be used as an index into it.
  EXPECT_EQ(font_->Kerning('A', 0xE9), 0) << "only ASCII pairs are tabled";
}

TEST(FontAtlasLoad, UnreadableOrBogusFilesGiveNoAtlasAndSaySo) {
  engine::Log::Clear();
  // The errors here are expected, so they are kept off the console. The setting outlives the test,
  // which is why it is switched on again at the end.
  engine::Log::SetEcho(false);
  EXPECT_EQ(FontAtlas::Load({"no/such/font.ttf"}), nullptr);
  EXPECT_TRUE(engine::Log::HasErrors());
  engine::Log::Clear();
  // Data of a fair size that is no font, then no data at all: both must give null instead of being
  // parsed.
  EXPECT_EQ(FontAtlas::FromMemory(std::vector<uint8_t>(4096, 0x5A), "junk"), nullptr);
  EXPECT_EQ(FontAtlas::FromMemory({}, "empty"), nullptr);
  EXPECT_TRUE(engine::Log::HasErrors());
  engine::Log::Clear();
  // Off the main thread the reason is handed back instead of logged.
  std::string error;
  // Passing a string changes where the reason goes, so the log emptied just above must still be
  // empty afterwards.
  EXPECT_EQ(FontAtlas::Load({"no/such/font.ttf"}, &error), nullptr);
  EXPECT_NE(error.find("no/such/font.ttf"), std::string::npos);
  EXPECT_FALSE(engine::Log::HasErrors());
  engine::Log::SetEcho(true);
}

TEST(FontAtlasLoad, TheFirstReadableCandidateWins) {
  const std::string path = TestFontPath();
  if (path.empty()) GTEST_SKIP() << "the DejaVu font is not installed";
  // A missing candidate is passed over and does not end the search; the name tells which file was
  // taken.
  auto font = FontAtlas::Load({"missing.ttf", path});
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Name(), path);
}

// Offsets into the compact form: magic, version, slot count, width, height.
constexpr size_t kVersionAt = 4, kSlotsAt = 8, kWidthAt = 12;

TEST_F(FontAtlasTest, TheCompactFormReadsBackToTheSameAtlas) {
  const std::vector<uint8_t> bytes = font_->Serialize();
  std::string error;
  const auto back = FontAtlas::Deserialize(bytes, "copy", &error);
  ASSERT_NE(back, nullptr) << error;
  // Writing the copy out again compares all stored fields at once, even those with no getter used
  // here.
  EXPECT_EQ(back->Serialize(), bytes);
  EXPECT_EQ(back->Pixels(), font_->Pixels());
  // The pixels are the last part of the form, one byte for each, so counting back from the end
  // finds them.
  EXPECT_NE(std::vector<uint8_t>(bytes.end() - long(font_->Pixels().size()), bytes.end()),
            font_->Pixels())
      << "the rows are stored as differences, not as they are";
  // The name comes from the argument and is not stored: the bytes above are equal although the two
  // names differ.
  EXPECT_EQ(back->Name(), "copy");
  EXPECT_EQ(back->Get('A').uvMin, font_->Get('A').uvMin);
  EXPECT_EQ(back->Kerning('A', 'V'), font_->Kerning('A', 'V'));
}

// Blank space stored as long runs of zero would be cut by the web linker into
// thousands of data segments, each costing more than the zeros.
TEST_F(FontAtlasTest, TheStoredPixelsHaveNoLongRunsOfZero) {
  const std::vector<uint8_t> bytes = font_->Serialize();
  const size_t from = bytes.size() - font_->Pixels().size();
  size_t run = 0, longest = 0, blank = 0;
  for (size_t i = from; i < bytes.size(); ++i) {
    // Counts the zeros in a row and starts over at any other byte: 0 0 5 0 gives 1, 2, 0, 1, so
    // the longest run is 2.
    run = bytes[i] == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  for (uint8_t p : font_->Pixels()) blank += p == 0 ? 1 : 0;
  // An atlas with hardly any blank pixels would pass the check below whatever way it was stored.
  EXPECT_GT(blank, font_->Pixels().size() / 4) << "the atlas has blank space to test with";
  EXPECT_LT(longest, 8u);
}

// The download carries no precision the text shader cannot show: nothing of
// the far field below the floor, and the rest in steps of two levels.
TEST_F(FontAtlasTest, TheFieldKeepsOnlyLevelsTheShaderTellsApart) {
  size_t faint = 0, odd = 0, edge = 0;
  for (uint8_t p : font_->Pixels()) {
    faint += p > 0 && p < FontAtlas::kFieldFloor ? 1 : 0;
    odd += p % 2 == 1 && p != 255 ? 1 : 0;
    edge += p == FontAtlas::kOnEdge ? 1 : 0;
  }
  EXPECT_EQ(faint, 0u);
  EXPECT_EQ(odd, 0u);
  EXPECT_GT(edge, 0u) << "the edge's own level survives the rounding";
}

TEST_F(FontAtlasTest, DamagedCompactFormsAreRefusedWithTheReason) {
  const std::vector<uint8_t> good = font_->Serialize();
  constexpr size_t kAll = size_t(-1);
  struct Case {
    const char* what;
    size_t at;      // the byte changed (kAll: none)
    uint8_t value;  // ... to this
    size_t keep;    // bytes kept from the start (kAll: every one)
    int change;     // then bytes dropped from (< 0) or added to (> 0) the end
    const char* reason;
  };
  // Numbers are stored low byte first. The width of 1024 is 00 04 00 00 from byte 12 on, so
  // clearing byte 13 makes it 0, and 0x7F in byte 15 makes it more than two billion.
  const Case cases[] = {
      {"nothing", kAll, 0, 0, 0, "not a baked font atlas"},
      {"another file", 0, 'X', kAll, 0, "not a baked font atlas"},
      {"a newer format", kVersionAt, 9, kAll, 0, "format 9"},
      {"another glyph table", kSlotsAt, 0xFF, kAll, 0, "stale bake"},
      {"a zero width", kWidthAt + 1, 0, kAll, 0, "out of range"},
      {"a huge width", kWidthAt + 3, 0x7F, kAll, 0, "out of range"},
      {"a glyph table cut off", kAll, 0, 100, 0, "damaged"},
      {"a missing last byte", kAll, 0, kAll, -1, "cut short"},
      {"a byte too many", kAll, 0, kAll, 1, "1 bytes too many"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an undamaged copy. The byte is changed first, then the form is cut,
    // and last the end is moved.
    std::vector<uint8_t> bytes = good;
    if (c.at != kAll) bytes[c.at] = c.value;
    if (c.keep != kAll) bytes.resize(c.keep);
    // The sum is made in signed numbers because the change can be -1. A change of 1 appends a zero
    // byte.
    bytes.resize(size_t(long(bytes.size()) + c.change));
    std::string error;
    EXPECT_EQ(FontAtlas::Deserialize(bytes, "test", &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The name given to Deserialize must appear in the message too, so that a reader knows which
    // data was refused.
    EXPECT_NE(error.find("test"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace render
