/*
 * Converts booleans and int arrays to and from the plain ints and strings the settings store
 * holds. Writers read the value back to learn whether it was taken. GetIntArray undoes
 * EncodeIntArray and checks the layout step by step, giving an empty array at the first mismatch.
 */
#include "game/shop/PlayerPrefsX.h"

#include <string>

#include "engine/Log.h"
#include "game/shop/Base64.h"

namespace game {
namespace {

constexpr uint8_t kIntArrayMarker = 1;

void ArrayError(std::string_view key, std::string_view what) {
  std::string line = "PlayerPrefsX: int array \"";
  line += key;
  line += "\" ";
  line += what;
  line += "; reading it as empty";
  engine::Log::Error(line);
}

}  // namespace

bool PlayerPrefsX::GetBool(const engine::SettingsStore& store, std::string_view key) {
  // Any other int, such as 2 or -1, reads as false.
  return store.GetInt(key, 0) == 1;
}

bool PlayerPrefsX::GetBool(const engine::SettingsStore& store, std::string_view key, bool def) {
  return store.GetInt(key, def ? 1 : 0) == 1;
}

bool PlayerPrefsX::SetBool(engine::SettingsStore& store, std::string_view key, bool value) {
  int32_t stored = value ? 1 : 0;
  store.SetInt(key, stored);
  // The store has no error channel; a value that does not read back is a failed write.
  return store.GetInt(key, 1 - stored) == stored;
}

// {258} becomes the bytes 1, 2, 1, 0, 0, since 258 is 1 * 256 + 2. An empty array still yields the
// marker byte, which keeps it distinct from an empty string.
std::string PlayerPrefsX::EncodeIntArray(std::span<const int32_t> values) {
  std::vector<uint8_t> bytes;
  bytes.reserve(1 + 4 * values.size());
  bytes.push_back(kIntArrayMarker);
  for (int32_t v : values) {
    uint32_t u = uint32_t(v);
    bytes.push_back(uint8_t(u));
    bytes.push_back(uint8_t(u >> 8));
    bytes.push_back(uint8_t(u >> 16));
    bytes.push_back(uint8_t(u >> 24));
  }
  return Base64::Encode(bytes);
}

bool PlayerPrefsX::SetIntArray(engine::SettingsStore& store, std::string_view key,
                               std::span<const int32_t> values) {
  std::string text = EncodeIntArray(values);
  store.SetString(key, text);
  return store.HasKey(key) && store.GetString(key) == text;
}

std::vector<int32_t> PlayerPrefsX::GetIntArray(const engine::SettingsStore& store,
                                               std::string_view key) {
  if (!store.HasKey(key)) return {};
  // A key of another kind reads as "", which fails below as "no bytes".
  std::optional<std::vector<uint8_t>> bytes = Base64::Decode(store.GetString(key));
  if (!bytes) {
    ArrayError(key, "is not valid Base64");
    return {};
  }
  // This test must precede the next two: size() - 1 would wrap around on zero, and there would be
  // no marker to read.
  if (bytes->empty()) {
    ArrayError(key, "has no bytes");
    return {};
  }
  // Nine bytes hold two ints; ten leave one over and are refused.
  if ((bytes->size() - 1) % 4 != 0) {
    ArrayError(key, "has " + std::to_string(bytes->size()) + " bytes, not 1 + 4n");
    return {};
  }
  if ((*bytes)[0] != kIntArrayMarker) {
    ArrayError(key, "has kind marker " + std::to_string((*bytes)[0]) + ", not 1 (32-bit ints)");
    return {};
  }
  std::vector<int32_t> values((bytes->size() - 1) / 4);
  const uint8_t* p = bytes->data() + 1;
  for (auto& v : values) {
    // Each byte is widened to unsigned before shifting, because a byte of 128 or more shifted by
    // 24 would not fit a signed int.
    v = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    p += 4;
  }
  return values;
}

}  // namespace game
