/*
 * Turns a label into positioned glyph quads in two passes over the same text: the first finds
 * where lines break and how wide each is, the second walks the characters again and places each
 * glyph from its line's start. Both passes, and the plain-text copy, read through one reader that
 * decodes UTF-8 and steps over tags, so they agree on what counts as a character. Lines are byte
 * offsets into the original text, tags included, which lets the second pass match a character to
 * its line by offset alone.
 */
#include "render/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace render {

namespace {

using engine::Color;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Writes out only on success, so a bad value leaves the caller's colour as it was. "#ff8000" gives
// 255/255, 128/255 and 0 with alpha left at 1; eight digits set the alpha too.
bool ParseColor(std::string_view v, Color& out) {
  // The length test keeps a lone quote character from making size() - 2 wrap round.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size() / 2; ++i) {
      const int hi = HexDigit(v[2 * i]), lo = HexDigit(v[2 * i + 1]);
      if (hi < 0 || lo < 0) return false;
      ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
  }
  struct Named {
    const char* name;
    Color c;
  };
  static const Named kNames[] = {
      {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},
      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const Named& n : kNames)
    if (EqualsNoCase(v, n.name)) {
      out = n.c;
      return true;
    }
  return false;
}

// Walks a label's characters, stepping over the rich-text tags it knows.
struct RichReader {
  std::string_view s;
  bool rich = true;
  Color base{1};
  size_t pos = 0;
  Color stack[8];
  int depth = 0;

  Color Current() const {
    if (depth == 0) return base;
    Color c = stack[depth - 1];
    // A tag's colour replaces the base, but the base alpha still applies: a label faded to 0.5
    // shows an opaque tagged span at 0.5 as well.
    c.w *= base.w;
    return c;
  }

  // A known tag at pos: consumes it and returns true.
  bool Tag() {
    const size_t close = s.find('>', pos);
    // Returning false leaves pos alone, so Next() hands out the '<' as an ordinary character. The
    // same happens for unknown tags and unreadable colours.
    if (close == std::string_view::npos || close - pos > 40) return false;
    const std::string_view tag = s.substr(pos + 1, close - pos - 1);
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
        tag.substr(0, 5) == "size=") {
    } else if (tag.substr(0, 6) == "color=") {
      Color c;
      if (!ParseColor(tag.substr(6), c)) return false;
      if (depth < int(std::size(stack))) stack[depth++] = c;
    } else if (tag == "/color") {
      if (depth > 0) --depth;
    } else {
      return false;
    }
    pos = close + 1;
    return true;
  }

  // Next character: false at the end. `at` is its byte offset.
  bool Next(uint32_t& cp, size_t& at, Color& color) {
    // Adjacent tags are all consumed here, so the offset reported below is that of the character
    // itself.
    while (pos < s.size() && rich && s[pos] == '<' && Tag()) {
    }
    if (pos >= s.size()) return false;
    at = pos;
    color = Current();
    // The lead byte gives the first bits and the number of continuation bytes, each adding six
    // more. E2 82 AC starts as 2 with two to come, then becomes 0x82 and finally 0x20AC.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    int extra = 0;
    if (b0 < 0x80) {
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      cp = b0 & 0x1F, extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
      cp = b0 & 0x0F, extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
      cp = b0 & 0x07, extra = 3;
    } else {
      cp = 0xFFFD;
    }
    ++pos;
    for (int i = 0; i < extra; ++i) {
      // A cut-off sequence yields one U+FFFD and leaves the offending byte unread, to start the
      // next character. The lead byte is already consumed, so the reader still advances.
      if (pos >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80) {
        cp = 0xFFFD;
        return true;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[pos]) & 0x3F);
      ++pos;
    }
    return true;
  }
};

}  // namespace

// Copies the source bytes each character came from, so malformed bytes pass through unchanged
// instead of turning into U+FFFD.
std::string TextLayout::Plain(std::string_view text, bool richText) {
  RichReader r{text, richText};
  std::string out;
  uint32_t cp = 0;
  size_t at = 0;
  Color c;
  while (r.Next(cp, at, c)) out.append(text.substr(at, r.pos - at));
  return out;
}

int TextLayout::Layout(const FontAtlas& font, std::string_view text, const engine::Rect& rect,
                       const TextStyle& style, std::vector<GlyphQuad>& out) {
  lines_.clear();
  // Written as a negation so that a NaN size is rejected too.
  if (text.empty() || !(style.pixelSize > 0)) return 0;
  const float k = style.pixelSize / FontAtlas::kBakeSize;
  const float maxWidth = rect.Size().x;
  const bool wrap = style.wrap && maxWidth > 0;

  // Pass 1: where the lines break.
  {
    RichReader r{text, style.richText, style.color};
    uint32_t cp = 0, prev = 0;
    size_t at = 0;
    Color c;
    Line line;
    float width = 0;
    size_t space = std::string_view::npos;  // last break opportunity on this line
    float widthBeforeSpace = 0, widthThroughSpace = 0;
    while (r.Next(cp, at, c)) {
      if (cp == '\n') {
        line.end = at;
        line.width = width;
        lines_.push_back(line);
        line.begin = r.pos;
        width = 0;
        prev = 0;
        space = std::string_view::npos;
        continue;
      }
      const float adv = (font.Get(cp).advance + font.Kerning(prev, cp)) * k;
      // The width test lets a glyph wider than the rect stand on its own line instead of leaving
      // an empty one before it. A space never forces a break; it may hang past the edge.
      if (wrap && width > 0 && width + adv > maxWidth && cp != ' ') {
        if (space != std::string_view::npos) {
          line.end = space;
          line.width = widthBeforeSpace;
          lines_.push_back(line);
          line.begin = space + 1;
          // What remains is the part of the word already measured after the space. With a limit of
          // 100, "hello" 50, a space 10 and "wor" 30, an "l" of 15 would reach 105: the line
          // closes at 50 and the next starts with 90 - 60 = 30.
          width -= widthThroughSpace;
        } else {
          line.end = at;
          line.width = width;
          lines_.push_back(line);
          line.begin = at;
          width = 0;
        }
        space = std::string_view::npos;
        prev = 0;
      }
      if (cp == ' ') {
        space = at;
        widthBeforeSpace = width;
        widthThroughSpace = width + adv;
      }
      width += adv;
      prev = cp;
    }
    // The last line is stored even when empty, so there is at least one line for the size() - 1
    // and startLine(0) of the second pass.
    line.end = text.size();
    line.width = width;
    lines_.push_back(line);
  }

  // Pass 2: place the glyphs, line by line, in reading order.
  const float lineHeight = font.LineHeight() * k;
  // From the first line's ascent to the last line's descent. With a line height of 20, ascent 15
  // and descent -5, two lines make 40, putting the baselines 5 above and 15 below the rect's
  // centre.
  const float block = float(lines_.size() - 1) * lineHeight + (font.Ascent() - font.Descent()) * k;
  const float top = rect.Center().y + block * 0.5f;
  RichReader r{text, style.richText, style.color};
  uint32_t cp = 0, prev = 0;
  size_t at = 0;
  Color c;
  size_t li = 0;
  engine::Vec2 pen(0);
  auto startLine = [&](size_t i) {
    const Line& l = lines_[i];
    float x = rect.min.x;
    if (style.align == engine::Text::Align::Center) x = rect.Center().x - l.width * 0.5f;
    if (style.align == engine::Text::Align::Right) x = rect.max.x - l.width;
    pen = engine::Vec2(x, top - font.Ascent() * k - float(i) * lineHeight);
    prev = 0;
  };
  startLine(0);
  while (r.Next(cp, at, c)) {
    while (li + 1 < lines_.size() && at >= lines_[li + 1].begin) startLine(++li);
    if (at >= lines_[li].end) continue;  // a break's space or newline
    const Glyph& g = font.Get(cp);
    pen.x += font.Kerning(prev, cp) * k;
    // Blank glyphs and fully transparent spans add no quad but still move the pen.
    if (g.size.x > 0 && c.w > 0) {
      GlyphQuad q;
      q.min = pen + g.offset * k;
      q.max = q.min + g.size * k;
      q.uvMin = g.uvMin;
      q.uvMax = g.uvMax;
      q.color = c;
      out.push_back(q);
    }
    pen.x += g.advance * k;
    prev = cp;
  }
  return int(lines_.size());
}

}  // namespace render
