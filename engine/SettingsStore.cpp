#include "engine/SettingsStore.h"

namespace engine {

bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t MemorySettingsStore::GetInt(std::string_view key, int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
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
void MemorySettingsStore::SetInt(std::string_view key, int32_t value) { values_[std::string(key)] = value; }
void MemorySettingsStore::SetFloat(std::string_view key, float value) { values_[std::string(key)] = value; }
void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
}
void MemorySettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}
void MemorySettingsStore::DeleteAll() { values_.clear(); }

}  // namespace engine
