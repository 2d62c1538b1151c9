/*
 * Turns bytes into padded Base64 text and back, with one alphabet constant behind both directions:
 * the encoder indexes it directly, and the decoder uses a 256-entry reverse table built from it at
 * compile time. Both work in groups of three bytes and four characters, held in a 24-bit integer
 * with the first byte on top. A bad group makes the decoder drop what it has built, so callers
 * never see part of an array.
 */
#include "game/shop/Base64.h"

#include <array>

namespace game {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr uint8_t kInvalid = 0xFF;

constexpr std::array<uint8_t, 256> MakeReverse() {
  std::array<uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (size_t i = 0; i < kAlphabet.size(); ++i) table[uint8_t(kAlphabet[i])] = uint8_t(i);
  return table;
}

constexpr std::array<uint8_t, 256> kReverse = MakeReverse();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest == 1) {
    uint32_t v = uint32_t(bytes[i]) << 16;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  // A non-empty text has at least four characters by now, so looking at the last but one stays in
  // range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3 - padding);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    size_t pad = last ? padding : 0;
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      v <<= 6;
      if (k >= 4 - pad) continue;  // a padding place counts as zero bits
      // The cast keeps characters above 127 from becoming negative indices where char is signed.
      uint8_t d = kReverse[uint8_t(text[i + k])];
      if (d == kInvalid) return std::nullopt;  // also catches a stray '=' mid-text
      v |= d;
    }
    // The bits the padding stands for must be zero, or the text is not ours.
    if (pad == 1 && (v & 0xFF) != 0) return std::nullopt;
    // "TQ==" gives 0x4D0000 and decodes to the byte 0x4D; "TR==" gives 0x4D1000 and is refused
    // here.
    if (pad == 2 && (v & 0xFFFF) != 0) return std::nullopt;
    out.push_back(uint8_t(v >> 16));
    if (pad < 2) out.push_back(uint8_t(v >> 8));
    if (pad < 1) out.push_back(uint8_t(v));
  }
  return out;
}

}  // namespace game
