#include "platform/desktop/SystemLinks.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/Log.h"

extern char** environ;

namespace platform {

namespace {
// An address goes into the log readable and on one line, whatever it holds.
std::string Printable(std::string_view url) {
  constexpr size_t kMax = 200;
  std::string out;
  for (char c : url.substr(0, kMax)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  if (url.size() > kMax) out += "...";
  return out;
}
}  // namespace

std::string SystemLinks::DefaultOpener() {
#if defined(__APPLE__)
  return "open";
#else
  return "xdg-open";
#endif
}

SystemLinks::SystemLinks(std::string opener, std::string pagesFolder)
    : opener_(std::move(opener)), pagesFolder_(std::move(pagesFolder)) {
  children_.reserve(8);
}

std::string SystemLinks::PageAddress(std::string_view page) const {
  if (pagesFolder_.empty() || !engine::IsShippedPage(page)) return {};
  std::error_code error;
  const std::filesystem::path file =
      std::filesystem::absolute(std::filesystem::path(pagesFolder_) /
                                    std::string(page.substr(page.find('/') + 1)),
                                error);
  if (error || !std::filesystem::is_regular_file(file, error)) return {};
  // Only what a file address must escape: the folder is the game's own.
  std::string address = "file://";
  for (const char c : file.string()) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == '%' || c == '#' || c == '?') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      address += hex;
    } else {
      address += c;
    }
  }
  return address;
}

void SystemLinks::Reap() {
  // Only our own children: a wait for any child would steal other parts' exits.
  size_t kept = 0;
  for (pid_t pid : children_) {
    const pid_t r = waitpid(pid, nullptr, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR)) children_[kept++] = pid;
  }
  children_.resize(kept);
}

bool SystemLinks::Open(std::string_view url) {
  Reap();
  std::string address;
  if (engine::IsShippedPage(url)) {
    address = PageAddress(url);
    if (address.empty()) {
      engine::Log::Error("the game's page " + Printable(url) + " is not in " +
                         Printable(pagesFolder_));
      return false;
    }
  } else if (engine::IsWebAddress(url)) {
    address = url;
  } else {
    engine::Log::Error("refused to open a link that is neither http, https nor a shipped page: " +
                       Printable(url));
    return false;
  }
  std::string program = opener_;
  char* argv[] = {program.data(), address.data(), nullptr};

  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attr);
  // The opener reads nothing from the game's terminal, sits in its own process
  // group (a Ctrl-C meant for the game leaves the browser alone), and starts
  // with default signal handling whatever the game set up for itself.
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  pid_t pid = -1;
  const int err = posix_spawnp(&pid, program.c_str(), &files, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  if (err != 0) {
    engine::Log::Error("could not start " + opener_ + " to open a link: " + std::strerror(err));
    return false;
  }
  children_.push_back(pid);
  return true;
}

}  // namespace platform
