#pragma once
// Save files for a session that must leave the player's alone: reads go to
// the player's files, writes are kept in memory and read back from there.

#include <map>
#include <string>
#include <vector>

#include "engine/FileStore.h"

namespace game {

class OverlayFileStore final : public engine::FileStore {
 public:
  explicit OverlayFileStore(engine::FileStore* under) : under_(under) {}
  bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes) override {
    written_[path].assign(bytes.begin(), bytes.end());
    return true;
  }
  std::optional<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes) override {
    if (auto it = written_.find(path); it != written_.end()) {
      if (it->second.size() > maxBytes) return std::nullopt;
      return it->second;
    }
    return under_ ? under_->Read(path, maxBytes) : std::nullopt;
  }

 private:
  engine::FileStore* under_;
  std::map<std::string, std::vector<uint8_t>> written_;
};

}  // namespace game
