#pragma once
// A settings store that says what each flush makes durable, for the kill test:
// before a flush it appends "flush N <the whole store as JSON>" to a journal
// file, after it "flushed N". Written with plain write(2) on a file opened for
// appending, so a line is in the kernel's hands before the flush goes on and
// survives the process being killed. After a kill the store on disk must hold
// exactly the store of the last "flushed" line, or of a "flush" begun after it.

#include <memory>
#include <string>

#include "engine/SettingsStore.h"

namespace platform {

class JournaledSettingsStore final : public engine::SettingsStore {
 public:
  // Null (after an error line) when the journal cannot be opened.
  static std::unique_ptr<JournaledSettingsStore> Open(engine::SettingsStore& inner,
                                                      const std::string& journal);
  ~JournaledSettingsStore() override;

  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t def = 0) const override {
    return inner_.GetInt(key, def);
  }
  float GetFloat(std::string_view key, float def = 0) const override {
    return inner_.GetFloat(key, def);
  }
  std::string GetString(std::string_view key, std::string_view def = {}) const override {
    return inner_.GetString(key, def);
  }
  void SetInt(std::string_view key, int32_t value) override { inner_.SetInt(key, value); }
  void SetFloat(std::string_view key, float value) override { inner_.SetFloat(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    inner_.SetString(key, value);
  }
  void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
  void DeleteAll() override { inner_.DeleteAll(); }
  void Save() override;
  std::map<std::string, engine::SettingValue> Snapshot() const override {
    return inner_.Snapshot();
  }

  // The store as the journal shows it: {"KEY": {"int": 3}, "KEY2": {"float": 0.5}, ...}.
  static std::string SnapshotJson(const std::map<std::string, engine::SettingValue>& values);

 private:
  JournaledSettingsStore(engine::SettingsStore& inner, int fd) : inner_(inner), fd_(fd) {}
  void Append(const std::string& line);

  engine::SettingsStore& inner_;
  int fd_;
  long long flushes_ = 0;
};

}  // namespace platform
