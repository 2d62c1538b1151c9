#pragma once
// The save-file record of per-plane colour and texture purchases, and its byte
// form. The layout (all little-endian):
//
//   "SKDL"  u16 version (1)
//   four maps in field order, each: u32 count, then count entries in strictly
//     ascending key order; a list entry is i32 key, u32 length, length x i32;
//     a value entry is i32 key, i32 value
//   u32 CRC-32 (IEEE) of every byte before it
//
// The reader takes bytes from disk, which may be damaged or hostile: it checks
// every count against the bytes left before allocating, and accepts exactly the
// bytes the writer produces (no trailing bytes, no unsorted or repeated keys).

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace game {

struct DictList {
  std::map<int, std::vector<int>> PlaneColorDictionary;
  std::map<int, std::vector<int>> PlaneTextureDictionary;
  std::map<int, int> LastColorDictionary;
  std::map<int, int> LastTextureDictionary;

  bool operator==(const DictList&) const = default;

  static constexpr uint16_t kVersion = 1;

  std::vector<uint8_t> Encode() const;
  // nullopt when the bytes are not exactly one record; `error`, when given,
  // receives a short reason for the log.
  static std::optional<DictList> Decode(std::span<const uint8_t> bytes,
                                        std::string_view* error = nullptr);
};

}  // namespace game
