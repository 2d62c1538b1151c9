#include "game/shop/SaveFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/Log.h"

namespace game {
namespace {

void FileError(const std::string& path, std::string_view what) {
  std::string line = "SaveFiles: ";
  line += path;
  line += ' ';
  line += what;
  engine::Log::Error(line);
}

void FileErrno(const std::string& path, std::string_view what, int err) {
  std::string text(what);
  text += ": ";
  text += std::strerror(err);
  FileError(path, text);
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

// Makes the rename itself durable; a folder that cannot be opened or synced
// (some file systems) is not worth failing the save for.
void SyncFolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string(".")
                       : slash == 0               ? std::string("/")
                                                  : path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

enum class ReadResult { Ok, Absent, Failed };

// Reads at most `limit` bytes; a longer file fails rather than being cut.
ReadResult ReadLimited(const std::string& path, size_t limit, std::vector<uint8_t>& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Absent;
    FileErrno(path, "cannot be opened", errno);
    return ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    FileError(path, "is not a regular file; ignoring it");
    ::close(fd);
    return ReadResult::Failed;
  }
  if (uint64_t(st.st_size) > limit) {
    FileError(path, "is larger than any save record; ignoring it");
    ::close(fd);
    return ReadResult::Failed;
  }
  // One byte more than fstat promised: a file that changes under us then reads
  // as damaged instead of cut short at a lucky boundary.
  out.resize(size_t(st.st_size) + 1);
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      FileErrno(path, "cannot be read", errno);
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  ::close(fd);
  out.resize(got);
  return ReadResult::Ok;
}

}  // namespace

std::string SaveFiles::PathOf(std::string_view dataFolder, std::string_view fileName) {
  std::string path(dataFolder);
  path += fileName;
  return path;
}

bool SaveFiles::WriteDictList(std::string_view dataFolder, std::string_view fileName,
                              const DictList& record) {
  std::string path = PathOf(dataFolder, fileName);
  std::string temp = path + ".tmp";
  std::vector<uint8_t> bytes = record.Encode();

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    FileErrno(temp, "cannot be created", errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  int err = errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    FileErrno(temp, "cannot be written", err);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    FileErrno(path, "cannot be replaced", errno);
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

std::optional<DictList> SaveFiles::ReadDictList(std::string_view dataFolder,
                                                std::string_view fileName) {
  std::string path = PathOf(dataFolder, fileName);
  std::vector<uint8_t> bytes;
  if (ReadLimited(path, kMaxFileSize, bytes) != ReadResult::Ok) return std::nullopt;
  std::string_view why;
  std::optional<DictList> record = DictList::Decode(bytes, &why);
  if (!record) {
    std::string what = "is damaged (";
    what += why;
    what += "); ignoring it";
    FileError(path, what);
  }
  return record;
}

DictList SaveFiles::LoadAll(std::string_view dataFolder) {
  DictList maps;
  if (auto r = ReadDictList(dataFolder, kColorDictionary))
    maps.PlaneColorDictionary = std::move(r->PlaneColorDictionary);
  if (auto r = ReadDictList(dataFolder, kLastColorDictionary))
    maps.LastColorDictionary = std::move(r->LastColorDictionary);
  if (auto r = ReadDictList(dataFolder, kTextureDictionary))
    maps.PlaneTextureDictionary = std::move(r->PlaneTextureDictionary);
  if (auto r = ReadDictList(dataFolder, kLastTextureDictionary))
    maps.LastTextureDictionary = std::move(r->LastTextureDictionary);
  return maps;
}

}  // namespace game
