#include "server/NameRules.h"

#include <array>
#include <cstdint>

namespace server {
namespace {

// Kept short on purpose: words nobody means well by, and names that pass
// for the game's own staff. Matched inside the name, disguises removed.
constexpr std::array<std::string_view, 18> kRefused = {
    "fuck",  "shit",  "cunt", "nigger", "nigga",  "faggot", "bitch", "whore",     "slut",
    "rape",  "nazi",  "hitler", "penis", "vagina", "pussy",  "admin", "moderator", "skyfold"};

// The next UTF-8 code point of s from i, or -1 for a malformed sequence.
int32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b = uint8_t(s[i]);
  int extra = 0;
  int32_t cp = 0;
  if (b < 0x80) {
    ++i;
    return b;
  }
  if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0F;
  } else {
    return -1;  // nothing allowed lies beyond three bytes
  }
  if (i + size_t(extra) >= s.size()) return -1;  // cut short
  for (int k = 1; k <= extra; ++k) {
    const auto c = uint8_t(s[i + size_t(k)]);
    if ((c & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (c & 0x3F);
  }
  // Overlong forms spell an ASCII character another way.
  if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800)) return -1;
  i += size_t(extra) + 1;
  return cp;
}

bool Allowed(int32_t cp) {
  if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9')) return true;
  if (cp == ' ' || cp == '-' || cp == '_' || cp == '.') return true;
  // Latin letters with accents (Latin-1 Supplement to Latin Extended-B), not × and ÷.
  return cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7;
}

// The letters of an ASCII name in lower case, digits read as the letters they stand for.
std::string Plain(std::string_view name) {
  std::string out;
  for (char ch : name) {
    char c = ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
    switch (c) {
      case '0': c = 'o'; break;
      case '1': c = 'i'; break;
      case '3': c = 'e'; break;
      case '4': c = 'a'; break;
      case '5': c = 's'; break;
      case '7': c = 't'; break;
      default: break;
    }
    if (c >= 'a' && c <= 'z') out.push_back(c);
  }
  return out;
}

}  // namespace

std::string CheckName(std::string_view name) {
  size_t count = 0;
  int32_t previous = 0;
  for (size_t i = 0; i < name.size();) {
    const int32_t cp = NextCodePoint(name, i);
    if (cp < 0) return "the name is not valid UTF-8";
    if (!Allowed(cp)) return "a name holds letters, digits, spaces, '-', '_' and '.' only";
    if (cp == ' ' && (count == 0 || previous == ' ')) return "a name does not start with a space or hold two in a row";
    previous = cp;
    if (++count > kMaxNameChars) return "a name is at most 16 characters";
  }
  if (count == 0) return "the name is empty";
  if (previous == ' ') return "a name does not end with a space";
  const std::string plain = Plain(name);
  for (std::string_view word : kRefused)
    if (plain.find(word) != std::string::npos) return "this name cannot be shown to other players";
  return "";
}

}  // namespace server
