#pragma once
// Whole files in the data folder, for the game's save files. engine/ declares
// it and platform/ implements it, so the game keeps one way to the disk: a write
// either replaces the file completely or leaves the old one as it was, and a
// read never blocks on something that is not a file nor takes more memory than
// the caller allows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class FileStore {
 public:
  virtual ~FileStore() = default;
  // Replaces the file at path with bytes. False (and an error line) on
  // failure, with the old file whole.
  virtual bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes) = 0;
  // The content of the regular file at path, at most maxBytes long. nullopt
  // when it is missing (quietly), or too large, not a regular file or
  // unreadable (each with an error line).
  virtual std::optional<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes) = 0;
};

}  // namespace engine
