// Looking glyphs up, and the atlas's compact form. The form is what the build
// links into every front end, so reading it back is all a start-up does; it is
// written out field by field, little-endian, so the host that bakes it and the
// browser that reads it agree whatever their compilers lay structs out as.
#include "render/FontAtlas.h"

#include <cstring>
#include <iterator>

#include "render/Icons.h"

namespace render {

namespace {

constexpr char kMagic[4] = {'S', 'K', 'F', 'A'};
constexpr uint32_t kVersion = 3;
// Added to every stored pixel byte: blank space would otherwise be long runs
// of zero, which the web linker cuts out of the module as thousands of little
// data segments, each with its own header, costing more than the zeros did.
constexpr uint8_t kPixelBias = 0x80;
constexpr int kKernPairs = 95 * 95;
constexpr uint32_t kMaxSide = 8192;

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(uint8_t(v >> (8 * i)));
  }
  void F32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  void Vec(engine::Vec2 v) {
    F32(v.x);
    F32(v.y);
  }
  void Bytes(const void* data, size_t n) {
    const size_t at = out_.size();
    out_.resize(at + n);
    if (n) std::memcpy(out_.data() + at, data, n);
  }

 private:
  std::vector<uint8_t>& out_;
};

// Every read checks the length left; after a short read ok() stays false and
// the values read are zeros.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  bool ok() const { return ok_; }
  size_t Left() const { return in_.size() - at_; }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(in_[at_++]) << (8 * i);
    return v;
  }
  float F32() {
    const uint32_t bits = U32();
    float v = 0;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  engine::Vec2 Vec() {
    const float x = F32();
    return {x, F32()};
  }
  uint8_t U8() { return Need(1) ? in_[at_++] : 0; }
  std::span<const uint8_t> Bytes(size_t n) {
    if (!Need(n)) return {};
    const auto part = in_.subspan(at_, n);
    at_ += n;
    return part;
  }

 private:
  bool Need(size_t n) {
    if (ok_ && Left() >= n) return true;
    ok_ = false;
    return false;
  }
  std::span<const uint8_t> in_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

int FontAtlas::SlotCount() {
  size_t icons = 0;
  Icons(icons);
  return kCharSlots + int(icons);
}

uint32_t FontAtlas::CodepointOfSlot(int slot) {
  const int latin = int(kLast - kFirst + 1);
  return slot < latin ? kFirst + uint32_t(slot) : kExtras[slot - latin];
}

std::vector<uint8_t> FontAtlas::Serialize() const {
  std::vector<uint8_t> out;
  out.reserve(pixels_.size() + glyphs_.size() * 40 + kerning_.size() + 64);
  Writer w(out);
  w.Bytes(kMagic, sizeof kMagic);
  w.U32(kVersion);
  w.U32(uint32_t(glyphs_.size()));
  w.U32(uint32_t(width_));
  w.U32(uint32_t(height_));
  w.F32(ascent_);
  w.F32(descent_);
  w.F32(lineHeight_);
  for (const Glyph& g : glyphs_) {
    out.push_back(g.present ? 1 : 0);
    w.F32(g.advance);
    w.Vec(g.offset);
    w.Vec(g.size);
    w.Vec(g.uvMin);
    w.Vec(g.uvMax);
  }
  w.U32(uint32_t(kerning_.size()));
  w.Bytes(kerning_.data(), kerning_.size());
  // Each row as its difference from the row above: a distance field changes
  // smoothly, so the differences are small and repeat, and the page's
  // compressed download shrinks by a third of the atlas's share (gzip).
  const size_t at = out.size();
  w.Bytes(pixels_.data(), pixels_.size());
  for (size_t i = pixels_.size(); i-- > size_t(width_);)
    out[at + i] = uint8_t(pixels_[i] - pixels_[i - size_t(width_)]);
  for (size_t i = at; i < out.size(); ++i) out[i] = uint8_t(out[i] + kPixelBias);
  return out;
}

std::unique_ptr<FontAtlas> FontAtlas::Deserialize(std::span<const uint8_t> bytes, std::string name,
                                                  std::string* error) {
  const auto fail = [&](const std::string& why) -> std::unique_ptr<FontAtlas> {
    if (error) *error = "font: " + name + ": " + why;
    return nullptr;
  };
  Reader r(bytes);
  const auto magic = r.Bytes(sizeof kMagic);
  if (!r.ok() || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0)
    return fail("not a baked font atlas");
  if (const uint32_t version = r.U32(); version != kVersion)
    return fail("baked in format " + std::to_string(version) + ", this build reads " +
                std::to_string(kVersion));
  if (r.U32() != uint32_t(SlotCount()))
    return fail("baked for another glyph table (a stale bake: rebuild it)");
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  const uint32_t width = r.U32(), height = r.U32();
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
    return fail("an atlas of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is out of range");
  atlas->width_ = int(width);
  atlas->height_ = int(height);
  atlas->ascent_ = r.F32();
  atlas->descent_ = r.F32();
  atlas->lineHeight_ = r.F32();
  atlas->glyphs_.resize(size_t(SlotCount()));
  for (Glyph& g : atlas->glyphs_) {
    g.present = r.U8() != 0;
    g.advance = r.F32();
    g.offset = r.Vec();
    g.size = r.Vec();
    g.uvMin = r.Vec();
    g.uvMax = r.Vec();
  }
  if (r.U32() != uint32_t(kKernPairs)) return fail("the kerning table is damaged");
  const auto kerning = r.Bytes(kKernPairs);
  atlas->kerning_.resize(kerning.size());
  std::memcpy(atlas->kerning_.data(), kerning.data(), kerning.size());
  const auto pixels = r.Bytes(size_t(width) * size_t(height));
  if (!r.ok()) return fail("cut short");
  if (r.Left() != 0) return fail(std::to_string(r.Left()) + " bytes too many");
  atlas->pixels_.assign(pixels.begin(), pixels.end());
  for (uint8_t& p : atlas->pixels_) p = uint8_t(p - kPixelBias);
  for (size_t i = width; i < atlas->pixels_.size(); ++i)
    atlas->pixels_[i] = uint8_t(atlas->pixels_[i] + atlas->pixels_[i - width]);
  atlas->name_ = std::move(name);
  return atlas;
}

int FontAtlas::Slot(uint32_t cp) const {
  if (cp >= kFirst && cp <= kLast) return int(cp - kFirst);
  for (size_t i = 0; i < std::size(kExtras); ++i)
    if (kExtras[i] == cp) return int(kLast - kFirst + 1 + i);
  return -1;
}

const Glyph* FontAtlas::Icon(std::string_view name) const {
  size_t count = 0;
  const render::Icon* icons = Icons(count);
  for (size_t i = 0; i < count; ++i)
    if (name == icons[i].name) {
      const size_t slot = size_t(kCharSlots) + i;
      return slot < glyphs_.size() && glyphs_[slot].present ? &glyphs_[slot] : nullptr;
    }
  return nullptr;
}

bool FontAtlas::Has(uint32_t cp) const {
  const int s = Slot(cp);
  return s >= 0 && size_t(s) < glyphs_.size() && glyphs_[size_t(s)].present;
}

const Glyph& FontAtlas::Get(uint32_t cp) const {
  if (Has(cp)) return glyphs_[size_t(Slot(cp))];
  if (Has('?')) return glyphs_[size_t('?' - kFirst)];
  return blank_;
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
  if (left < 32 || left > 126 || right < 32 || right > 126 || kerning_.empty()) return 0;
  return float(kerning_[size_t((left - 32) * 95 + (right - 32))]) * 0.25f;
}

}  // namespace render
