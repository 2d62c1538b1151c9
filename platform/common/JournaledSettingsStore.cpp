/*
 * Brackets each save of a wrapped settings store with two journal lines that share a number; the
 * wrapped store is held by reference and must outlive this one.
 */
#include "platform/common/JournaledSettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace platform {

std::unique_ptr<JournaledSettingsStore> JournaledSettingsStore::Open(engine::SettingsStore& inner,
                                                                     const std::string& journal) {
  const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    engine::Log::Error("cannot open the flush journal " + journal + ": " + std::strerror(errno));
    return nullptr;
  }
  // make_unique cannot reach the private constructor; from here the store owns fd and closes it.
  return std::unique_ptr<JournaledSettingsStore>(new JournaledSettingsStore(inner, fd));
}

JournaledSettingsStore::~JournaledSettingsStore() {
  ::close(fd_);
}

std::string JournaledSettingsStore::SnapshotJson(
    const std::map<std::string, engine::SettingValue>& values) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<int32_t>(&value))
      out[key] = {{"int", *i}};
    else if (const auto* f = std::get_if<float>(&value))
      out[key] = {{"float", *f}};
    else
      out[key] = {{"string", std::get<std::string>(value)}};
  }
  // Without indentation a snapshot stays on one line; invalid UTF-8 is replaced where the default
  // would throw.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JournaledSettingsStore::Append(const std::string& line) {
  size_t done = 0;
  while (done < line.size()) {
    // A short write of 60 bytes out of 100 leaves 40 to send from offset 60.
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a journal that cannot be written only weakens the check
    done += size_t(n);
  }
}

void JournaledSettingsStore::Save() {
  const long long n = ++flushes_;
  // Goes before the inner save, or a kill during it could leave contents no line describes.
  Append("flush " + std::to_string(n) + " " + SnapshotJson(inner_.Snapshot()) + "\n");
  inner_.Save();
  Append("flushed " + std::to_string(n) + "\n");
}

}  // namespace platform
