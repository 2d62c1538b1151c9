#pragma once
// The file store over the operating system's files: the same atomic writer and
// bounded reader (platform/common/Files) that the settings stores use.

#include "engine/FileStore.h"

namespace platform {

class OsFileStore final : public engine::FileStore {
 public:
  bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes) override;
  std::optional<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes) override;

  // The one instance the runners hand to the world; it holds no state.
  static OsFileStore& Shared();
};

}  // namespace platform
