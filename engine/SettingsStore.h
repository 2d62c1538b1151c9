#pragma once
// The persistent key-value store of 32-bit ints, 32-bit floats and strings.
// A key holds one kind at a time; reading it as another kind gives the default.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using SettingValue = std::variant<int32_t, float, std::string>;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual int32_t GetInt(std::string_view key, int32_t def = 0) const = 0;
  virtual float GetFloat(std::string_view key, float def = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Makes every value written so far durable (survives the process being killed).
  virtual void Save() = 0;
  // The whole store, ordered by key; for the console and tests.
  virtual std::map<std::string, SettingValue> Snapshot() const = 0;
};

// In-memory store for tests and the headless runner's default.
class MemorySettingsStore final : public SettingsStore {
 public:
  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t def = 0) const override;
  float GetFloat(std::string_view key, float def = 0) const override;
  std::string GetString(std::string_view key, std::string_view def = {}) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Save() override { ++saves_; }
  std::map<std::string, SettingValue> Snapshot() const override { return {values_.begin(), values_.end()}; }

  int Saves() const { return saves_; }

 private:
  SettingValue& Slot(std::string_view key);
  std::map<std::string, SettingValue, std::less<>> values_;
  int saves_ = 0;
};

}  // namespace engine
