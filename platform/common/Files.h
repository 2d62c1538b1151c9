#pragma once
// Whole-file reads and writes for the save files and anything else the game
// keeps on disk. A write either replaces the file completely or leaves the old
// one as it was; a read never takes more memory than the caller allows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes bytes to "<path>.tmp-XXXXXX" beside the target, syncs it, renames it
// over path and syncs the folder, so a crash at any moment leaves either the
// old file or the new one whole. An existing file's permissions are kept; a new
// file gets 0644. False (and an error line) on failure, with the old file
// untouched unless the failure was in the final folder sync, after the rename.
bool AtomicWriteFile(const std::string& path, std::span<const uint8_t> bytes);
bool AtomicWriteFile(const std::string& path, std::string_view text);

// The whole content of a regular file of at most maxBytes. nullopt when the
// file is missing (quietly), larger than maxBytes, not a regular file or
// unreadable (each with an error line).
std::optional<std::vector<uint8_t>> ReadFileLimited(const std::string& path, size_t maxBytes);

// Whether anything (file, folder, link) is at path.
bool PathExists(const std::string& path);
// Where a damaged file is kept: "<path>.broken-YYYYMMDD-HHMMSS" (local time),
// with "-2", "-3"... if that is taken.
std::string BrokenName(const std::string& path);

}  // namespace platform
