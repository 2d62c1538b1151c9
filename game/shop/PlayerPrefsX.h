#pragma once
// The two encodings the game keeps on top of the settings store: booleans as
// the int 1 or 0, and int arrays as Base64 text of a marker byte 1 followed by
// each element as four little-endian bytes. The stored forms are part of the
// saved data, so they never change.
//
// None of these flush: the caller decides when to call Save(), because a few
// writers (the random-tier counter) deliberately batch their write with a
// later flush. See SaveKeys::flushes.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/SettingsStore.h"

namespace game {

class PlayerPrefsX {
 public:
  // True only when the key holds exactly the int 1; absent reads as false.
  static bool GetBool(const engine::SettingsStore& store, std::string_view key);
  // As above, with an absent key reading as `def`.
  static bool GetBool(const engine::SettingsStore& store, std::string_view key, bool def);
  // Stores 1 or 0; false when the store did not take the value.
  static bool SetBool(engine::SettingsStore& store, std::string_view key, bool value);

  // The stored array; empty when the key is absent or its text is damaged
  // (damage also writes an error line naming the key).
  static std::vector<int32_t> GetIntArray(const engine::SettingsStore& store, std::string_view key);
  // Stores the Base64 text; false when the store did not take it.
  static bool SetIntArray(engine::SettingsStore& store, std::string_view key,
                          std::span<const int32_t> values);

  // The stored text for an array, without touching a store.
  static std::string EncodeIntArray(std::span<const int32_t> values);
};

}  // namespace game
