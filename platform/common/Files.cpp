#include "platform/common/Files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace platform {
namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

bool Fail(const std::string& path, const char* step) {
  engine::Log::Error("could not write " + path + ": " + step + ": " + std::strerror(errno));
  return false;
}

}  // namespace

bool AtomicWriteFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::string tmp = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return Fail(path, "create temporary file");

  struct stat old;
  mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  const char* step = nullptr;
  if (::fchmod(fd, mode) != 0) {
    step = "set permissions";
  } else if (!WriteAll(fd, bytes.data(), bytes.size())) {
    step = "write";
  } else if (::fsync(fd) != 0) {
    step = "sync";
  }
  // close can report a deferred write error (NFS, quotas).
  if (::close(fd) != 0 && !step) step = "close";
  if (!step && ::rename(tmp.c_str(), path.c_str()) != 0) step = "rename";
  if (step) {
    int err = errno;
    ::unlink(tmp.c_str());
    errno = err;
    return Fail(path, step);
  }

  // The rename is only durable once the folder's entry is on disk too.
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return Fail(path, "open folder to sync");
  // Some file systems cannot sync a folder at all; nothing more can be done there.
  bool synced = ::fsync(dir) == 0 || errno == EINVAL || errno == ENOTSUP;
  int err = errno;
  ::close(dir);
  errno = err;
  return synced ? true : Fail(path, "sync folder");
}

bool AtomicWriteFile(const std::string& path, std::string_view text) {
  return AtomicWriteFile(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<uint8_t>> ReadFileLimited(const std::string& path, size_t maxBytes) {
  maxBytes = std::min(maxBytes, SIZE_MAX - 1);  // maxBytes + 1 below must not wrap
  // O_NONBLOCK: opening a FIFO planted under a save file's name must not hang the game.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) engine::Log::Error("could not open " + path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat st;
  if (::fstat(fd, &st) != 0) {
    engine::Log::Error("could not read " + path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    engine::Log::Error("could not read " + path + ": not a regular file");
    return std::nullopt;
  }
  if (uint64_t(st.st_size) > maxBytes) {
    engine::Log::Error("refused to read " + path + ": " + std::to_string(st.st_size) +
                       " bytes, more than the limit of " + std::to_string(maxBytes));
    return std::nullopt;
  }

  // The size is a hint only (the file may change meanwhile): room for one byte
  // more tells "exactly the limit" from "too big" and sees the end in one read.
  std::vector<uint8_t> bytes(size_t(st.st_size) + 1);
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (bytes.size() > maxBytes) break;
      bytes.resize(std::min(maxBytes + 1, std::max<size_t>(bytes.size() * 2, 4096)));
    }
    ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      engine::Log::Error("could not read " + path + ": " + std::strerror(errno));
      return std::nullopt;
    }
    if (n == 0) break;
    used += size_t(n);
  }
  if (used > maxBytes) {
    engine::Log::Error("refused to read " + path + ": it grew past the limit of " +
                       std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  }
  bytes.resize(used);
  return bytes;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string BrokenName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".broken-" + stamp;
  std::string name = base;
  for (int n = 2; PathExists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace platform
