#pragma once
// A settings store kept in one small file, for platforms without SQLite (the
// browser, where the file lives in storage synchronised to IndexedDB).
//
// Every value lives in memory; reads never touch the file. Save() writes the
// whole store to a temporary file and renames it over the old one, so a crash
// at any moment leaves the previous store or the new one, never a mix. The
// file is text with length-prefixed keys and strings (any bytes survive) and
// floats as their bit patterns (NaN and -0 read back exactly):
//
//   skyfold-settings 1
//   i <key length> <key> <decimal int>
//   f <key length> <key> <8 hex digits>
//   s <key length> <key> <value length> <value>
//
// A file that cannot be read or parsed is moved aside to
// "<path>.broken-YYYYMMDD-HHMMSS", reported on the error log, and the store
// starts empty; the game never stops on it.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SettingsStore.h"

namespace platform {

class FileSettingsStore final : public engine::SettingsStore {
 public:
  // A store file larger than this is not ours and is not read into memory;
  // a write that would make the store's file larger is refused (an error
  // line, the old value kept), so the store always reads back.
  static constexpr size_t kMaxFileSize = size_t(8) << 20;

  // Opens the store at path; a missing file is an empty store. Never fails.
  static std::unique_ptr<FileSettingsStore> Open(std::string path);

  // Flushes unsaved writes, as a clean quit should.
  ~FileSettingsStore() override;
  FileSettingsStore(const FileSettingsStore&) = delete;
  FileSettingsStore& operator=(const FileSettingsStore&) = delete;

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t def = 0) const override;
  float GetFloat(std::string_view key, float def = 0) const override;
  std::string GetString(std::string_view key, std::string_view def = {}) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Writes the file when anything changed since the last good write; a failed
  // write logs an error and is tried again by the next Save.
  void Save() override;
  std::map<std::string, engine::SettingValue> Snapshot() const override {
    return {values_.begin(), values_.end()};
  }

  // Called after every Save that replaced the file (the browser build then
  // copies its storage to IndexedDB).
  void SetOnWritten(std::function<void()> hook) { onWritten_ = std::move(hook); }
  const std::string& Path() const { return path_; }

  // The file's text for a set of values, and back; Parse gives nullopt (with
  // why set) for anything that is not exactly such a text.
  using Values = std::map<std::string, engine::SettingValue, std::less<>>;
  static void Serialize(const Values& values, std::string& out);
  static std::optional<Values> Parse(std::string_view text, std::string& why);

 private:
  explicit FileSettingsStore(std::string path) : path_(std::move(path)) {}
  void Load();
  void Set(std::string_view key, engine::SettingValue value);

  // The length of the entry's line in the file.
  static size_t EntryBytes(std::string_view key, const engine::SettingValue& value);

  std::string path_;
  Values values_;
  size_t bytes_ = 0;  // the length of the file Serialize would write now
  bool dirty_ = false;
  std::string buffer_;  // the file's text, kept so repeated saves reuse it
  std::function<void()> onWritten_;
};

}  // namespace platform
