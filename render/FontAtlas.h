#pragma once
// A font baked once into a signed-distance-field atlas (one byte a pixel), so
// that text stays sharp at every size the canvas scale asks for. Baking takes
// far too long for a start-up (most of a second in a browser), so the build
// bakes it (tools/font-baker, FontAtlasBake.cpp) and links the result into the
// game in the compact form below; the app only reads it back (BakedFont.h).

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace render {

struct Glyph {
  float advance = 0;       // pen advance, in bake pixels
  engine::Vec2 offset{0};  // bottom-left of the quad from the pen, y up, bake pixels
  engine::Vec2 size{0};    // quad size in bake pixels (0 for blanks)
  engine::Vec2 uvMin{0};   // atlas uv at the quad's bottom-left
  engine::Vec2 uvMax{0};   // ... and top-right
  bool present = false;
};

class FontAtlas {
 public:
  static constexpr float kBakeSize = 36;  // pixel height the distance field is made at
  static constexpr int kPadding = 6;      // field reach around each glyph, in pixels
  static constexpr uint8_t kOnEdge = 128;
  // Field values below this are stored as 0, the rest rounded to even: the
  // text's halo starts at 0.36 of the range (92), less the edge's smoothing.
  static constexpr uint8_t kFieldFloor = 32;

  // The characters baked: printable Latin-1 and a few symbols the UI uses.
  static constexpr uint32_t kFirst = 32;
  static constexpr uint32_t kLast = 255;
  static constexpr uint32_t kExtras[] = {0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193,
                                         0x20AC, 0x2605, 0x2713, 0x2715, 0x2764};
  static constexpr int kCharSlots = int(kLast - kFirst + 1) + int(std::size(kExtras));

  // Reads and bakes the first of `paths` that opens and parses as a font;
  // null with an error line when none does. On another thread, pass `error`:
  // the reason goes there instead of the log (which is the main thread's).
  static std::unique_ptr<FontAtlas> Load(const std::vector<std::string>& paths,
                                         std::string* error = nullptr);
  // Bakes from the bytes of a TrueType file; null (and an error line) when they are not one.
  static std::unique_ptr<FontAtlas> FromMemory(std::vector<uint8_t> ttf, std::string name);

  // The compact form the build links in: metrics, glyph table, kerning and
  // pixels (each row less the row above), little-endian. Read back it gives
  // an atlas equal to this one.
  std::vector<uint8_t> Serialize() const;
  // Reads Serialize()'s bytes; null with the reason in `error` when they are
  // short, damaged, or made for another glyph table (a stale bake).
  static std::unique_ptr<FontAtlas> Deserialize(std::span<const uint8_t> bytes, std::string name,
                                                std::string* error);

  // The glyph for a code point; a missing one falls back to '?'.
  const Glyph& Get(uint32_t codepoint) const;
  bool Has(uint32_t codepoint) const;
  // The baked icon of that name (see Icons.h), or null. Its quad covers the
  // icon's box plus the field's padding: size = kIconSize + 2 * kPadding.
  const Glyph* Icon(std::string_view name) const;
  static constexpr int kIconSize = 48;  // pixels across the icon's -1..1 box
  // Kerning between two printable ASCII characters, in bake pixels (0 otherwise).
  float Kerning(uint32_t left, uint32_t right) const;
  float Ascent() const { return ascent_; }    // above the baseline, bake pixels
  float Descent() const { return descent_; }  // below it (negative)
  float LineHeight() const { return lineHeight_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Row 0 is v = 0.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  const std::string& Name() const { return name_; }

 private:
  FontAtlas() = default;
  bool Bake(std::vector<uint8_t> ttf);
  int Slot(uint32_t codepoint) const;
  static int SlotCount();  // letters, symbols and icons
  static uint32_t CodepointOfSlot(int slot);

  std::string name_;
  float ascent_ = 0;
  float descent_ = 0;
  float lineHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<Glyph> glyphs_;    // by Slot(), then the icons in Icons() order
  std::vector<int8_t> kerning_;  // 95 x 95, quarter pixels
  Glyph blank_;
};

}  // namespace render
