/*
 * Forwards the engine's file store calls to the file helpers and returns their results unchanged.
 */
#include "platform/common/OsFileStore.h"

#include "platform/common/Files.h"

namespace platform {

bool OsFileStore::WriteAtomic(const std::string& path, std::span<const uint8_t> bytes) {
  return AtomicWriteFile(path, bytes);
}

std::optional<std::vector<uint8_t>> OsFileStore::Read(const std::string& path, size_t maxBytes) {
  return ReadFileLimited(path, maxBytes);
}

OsFileStore& OsFileStore::Shared() {
  // Built on the first call, once even across threads.
  static OsFileStore store;
  return store;
}

}  // namespace platform
