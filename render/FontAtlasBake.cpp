// Baking the atlas from a TrueType file: the build's font baker runs this, and
// the tests, to check the baked copy the game links in. Distance fields are
// slow to make (tens of milliseconds for a font natively, most of a second in
// a browser), so the glyphs are split across a few threads, and no front end
// bakes at start-up any more.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/Log.h"
#include "render/FontAtlas.h"
#include "render/Icons.h"

namespace render {

namespace {

constexpr int kSlots = FontAtlas::kCharSlots;
constexpr int kAtlasWidth = 1024;

struct Bitmap {
  int w = 0, h = 0, xoff = 0, yoff = 0;
  std::vector<uint8_t> data;
};

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::vector<std::string>& paths,
                                           std::string* error) {
  std::string why;
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->name_ = path;
    if (atlas->Bake(std::move(bytes))) return atlas;
    why += "font: " + path + " is not a TrueType font; ";
  }
  std::string tried;
  for (const std::string& p : paths) tried += (tried.empty() ? "" : ", ") + p;
  why += "font: none of these could be read: " + (tried.empty() ? "(no paths)" : tried);
  if (error)
    *error = why;
  else
    engine::Log::Error(why);
  return nullptr;
}

std::unique_ptr<FontAtlas> FontAtlas::FromMemory(std::vector<uint8_t> ttf, std::string name) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  atlas->name_ = std::move(name);
  if (!atlas->Bake(std::move(ttf))) {
    engine::Log::Error("font: " + atlas->name_ + " is not a TrueType font");
    return nullptr;
  }
  return atlas;
}

bool FontAtlas::Bake(std::vector<uint8_t> ttf) {
  if (ttf.size() < 12) return false;
  const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
  stbtt_fontinfo info;
  if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return false;
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent_ = float(asc) * scale;
  descent_ = float(desc) * scale;
  lineHeight_ = float(asc - desc + gap) * scale;

  // Glyph indices and metrics first (cheap), then the fields in parallel.
  std::vector<int> index(kSlots, 0);
  glyphs_.assign(kSlots, Glyph{});
  for (int s = 0; s < kSlots; ++s) {
    const uint32_t cp = CodepointOfSlot(s);
    if (cp >= 0x7F && cp < 0xA0) continue;  // control characters
    index[size_t(s)] = stbtt_FindGlyphIndex(&info, int(cp));
    if (index[size_t(s)] == 0 && cp != ' ') continue;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, index[size_t(s)], &adv, &lsb);
    glyphs_[size_t(s)].advance = float(adv) * scale;
    glyphs_[size_t(s)].present = true;
  }

  size_t iconCount = 0;
  const render::Icon* icons = Icons(iconCount);
  const int slots = kSlots + int(iconCount);
  glyphs_.resize(size_t(slots));
  std::vector<Bitmap> bitmaps(static_cast<size_t>(slots));
  auto work = [&](int begin, int step) {
    for (int s = begin; s < kSlots; s += step) {
      if (!glyphs_[size_t(s)].present || index[size_t(s)] == 0) continue;
      Bitmap& b = bitmaps[size_t(s)];
      unsigned char* sdf =
          stbtt_GetGlyphSDF(&info, scale, index[size_t(s)], kPadding, kOnEdge,
                            float(kOnEdge) / float(kPadding), &b.w, &b.h, &b.xoff, &b.yoff);
      if (!sdf) continue;
      b.data.assign(sdf, sdf + size_t(b.w) * size_t(b.h));
      stbtt_FreeSDF(sdf, nullptr);
    }
  };
  // Icons: their own distance functions, sampled at pixel centres.
  const int cell = kIconSize + 2 * kPadding;
  const float half = float(kIconSize) * 0.5f;
  for (size_t i = 0; i < iconCount; ++i) {
    Bitmap& b = bitmaps[size_t(kSlots) + i];
    b.w = b.h = cell;
    b.xoff = b.yoff = -kPadding;
    b.data.resize(size_t(cell) * size_t(cell));
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        const engine::Vec2 p((float(x) + 0.5f - float(cell) * 0.5f) / half,
                             (float(cell) * 0.5f - float(y) - 0.5f) / half);
        const float px = icons[i].distance(p) * half;
        const float v = float(kOnEdge) - px * float(kOnEdge) / float(kPadding);
        b.data[size_t(y) * size_t(cell) + size_t(x)] = uint8_t(std::clamp(v, 0.0f, 255.0f));
      }
    glyphs_[size_t(kSlots) + i].present = true;
  }
  const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 6u));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work, t, threads);
  work(0, threads);
  for (auto& t : pool) t.join();

  // Shelf packing, tallest first.
  std::vector<int> order;
  for (int s = 0; s < slots; ++s)
    if (!bitmaps[size_t(s)].data.empty()) order.push_back(s);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return bitmaps[size_t(a)].h != bitmaps[size_t(b)].h
               ? bitmaps[size_t(a)].h > bitmaps[size_t(b)].h
               : a < b;
  });
  struct Place {
    int x = 0, y = 0;
  };
  std::vector<Place> at(static_cast<size_t>(slots));
  int x = 1, y = 1, shelf = 0;
  for (int s : order) {
    const Bitmap& b = bitmaps[size_t(s)];
    if (x + b.w + 1 > kAtlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    at[size_t(s)] = {x, y};
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  // No power of two: ES 3 and WebGL2 mipmap any size, and the next one up
  // would be half empty, a megabyte linked into every build instead of half
  // of one. Whole 8-row blocks keep the first mip levels exact halves.
  const int height = (y + shelf + 1 + 7) / 8 * 8;
  width_ = kAtlasWidth;
  height_ = height;
  pixels_.assign(size_t(width_) * size_t(height_), 0);
  for (int s : order) {
    const Bitmap& b = bitmaps[size_t(s)];
    const Place p = at[size_t(s)];
    for (int row = 0; row < b.h; ++row)
      std::copy_n(b.data.begin() + long(row) * b.w, b.w,
                  pixels_.begin() + long(p.y + row) * width_ + p.x);
    Glyph& g = glyphs_[size_t(s)];
    g.offset = engine::Vec2(float(b.xoff), -float(b.yoff + b.h));
    g.size = engine::Vec2(float(b.w), float(b.h));
    g.uvMin = engine::Vec2(float(p.x) / float(width_), float(p.y + b.h) / float(height_));
    g.uvMax = engine::Vec2(float(p.x + b.w) / float(width_), float(p.y) / float(height_));
  }
  // What the text shader never tells apart, given up for a smaller download
  // (the atlas is linked into the browser's module): the far field below the
  // halo's reach draws as nothing, and steps of two levels are a twentieth of
  // a field pixel, far below what the edge's smoothing shows.
  for (uint8_t& v : pixels_) v = v < kFieldFloor ? 0 : uint8_t(std::min(255, (v + 1) & ~1));

  kerning_.assign(95 * 95, 0);
  for (int a = 0; a < 95; ++a)
    for (int b = 0; b < 95; ++b) {
      const int ga = index[size_t(a)], gb = index[size_t(b)];
      if (!ga || !gb) continue;
      const float k = float(stbtt_GetGlyphKernAdvance(&info, ga, gb)) * scale * 4.0f;
      kerning_[size_t(a * 95 + b)] = int8_t(std::clamp(std::lround(k), -127l, 127l));
    }
  return glyphs_[size_t('?' - kFirst)].present;
}

}  // namespace render
