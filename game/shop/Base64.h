#pragma once
// Base64 with the standard alphabet and '=' padding. Int arrays live in the
// settings store as this text, so the decoder is strict: it accepts exactly
// the text the encoder writes and nothing else, which keeps a damaged value
// from being read as some other array.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Base64 {
 public:
  // Padded to a multiple of four characters; empty input gives "".
  static std::string Encode(std::span<const uint8_t> bytes);

  // Rejects a length that is not a multiple of four, characters outside the
  // alphabet, '=' anywhere but the last one or two places, and non-zero
  // leftover bits before the padding (so every accepted text re-encodes to
  // itself). "" decodes to no bytes.
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace game
