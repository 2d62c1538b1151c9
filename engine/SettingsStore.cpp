/*
 * Holds settings in a sorted map in memory, one variant value per key. The getters look the key up
 * and give the caller's default when it is absent or holds another kind. The setters write through
 * Slot, which finds or creates the entry, so a set can also change a key's kind.
 */
#include "engine/SettingsStore.h"

namespace engine {

bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t MemorySettingsStore::GetInt(std::string_view key, int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  // No conversion between kinds: a float 5.0 read as an int gives def.
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return def;
}
float MemorySettingsStore::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return def;
}
std::string MemorySettingsStore::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(def);
}
// A key already stored is overwritten in place: writing it again, as the game
// does on every crystal, allocates nothing.
SettingValue& MemorySettingsStore::Slot(std::string_view key) {
  auto it = values_.find(key);
  // A new entry starts as int 0 until the caller assigns to it.
  if (it == values_.end()) it = values_.emplace(std::string(key), SettingValue()).first;
  return it->second;
}
void MemorySettingsStore::SetInt(std::string_view key, int32_t value) { Slot(key) = value; }
void MemorySettingsStore::SetFloat(std::string_view key, float value) { Slot(key) = value; }
void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
  SettingValue& slot = Slot(key);
  // A slot that already holds a string reuses its buffer where the capacity allows; another kind
  // has to be replaced whole.
  if (auto* s = std::get_if<std::string>(&slot))
    s->assign(value);
  else
    slot = std::string(value);
}
void MemorySettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}
void MemorySettingsStore::DeleteAll() { values_.clear(); }

}  // namespace engine
