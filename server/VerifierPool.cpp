#include "server/VerifierPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/art/Sounds.h"
#include "game/config/Config.h"
#include "game/replay/ReplayFile.h"
#include "server/ReplayCheck.h"

extern char** environ;

namespace server {
namespace {

// A job on the pipe: u32 replay length, i32 claimed score, i32 board day, the replay.
constexpr size_t kHeader = 12;

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

bool ReadAll(int fd, uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Processor time (user + system) a process has used, from /proc.
std::chrono::milliseconds CpuTime(int pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
  FILE* f = std::fopen(path, "r");
  if (!f) return std::chrono::milliseconds(0);
  char buffer[1024];
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = 0;
  // The command name is in parentheses and may hold spaces: count from its end.
  const char* p = std::strrchr(buffer, ')');
  if (!p) return std::chrono::milliseconds(0);
  unsigned long long utime = 0, stime = 0;
  // Fields after the name: state(3) ... utime(14) stime(15).
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
    return std::chrono::milliseconds(0);
  const long ticks = sysconf(_SC_CLK_TCK);
  return std::chrono::milliseconds((utime + stime) * 1000 / unsigned(ticks > 0 ? ticks : 100));
}

Verdict Failed(std::string code, std::string message) {
  Verdict v;
  v.code = std::move(code);
  v.message = std::move(message);
  return v;
}

}  // namespace

VerifierPool::VerifierPool(VerifierPoolOptions options) : options_(std::move(options)) {
  for (int i = 0; i < options_.workers; ++i) threads_.emplace_back([this] { Work(); });
}

VerifierPool::~VerifierPool() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

std::optional<std::future<Verdict>> VerifierPool::Submit(VerifyJob job) {
  std::lock_guard lock(mutex_);
  if (closing_ || queue_.size() >= options_.queue) return std::nullopt;
  queue_.push_back(Pending{std::move(job), {}});
  std::future<Verdict> f = queue_.back().done.get_future();
  wake_.notify_one();
  return f;
}

void VerifierPool::Work() {
  Process process;
  for (;;) {
    Pending next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) break;  // closing, and nothing left to answer
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    next.done.set_value(Fly(process, next.job));
  }
  Stop(process);
}

bool VerifierPool::Start(Process& p) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv;
  argv.push_back(options_.executable.data());
  for (auto& a : options_.arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The verifier starts with the signals a program expects, not the server's blocked and ignored ones.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, options_.executable.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(in[0]);
  close(out[1]);
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    return false;
  }
  p = Process{pid, in[1], out[0]};
  return true;
}

void VerifierPool::Stop(Process& p) {
  if (p.pid < 0) return;
  close(p.toChild);
  close(p.fromChild);
  kill(p.pid, SIGKILL);
  waitpid(p.pid, nullptr, 0);
  p = Process{};
}

Verdict VerifierPool::Fly(Process& p, const VerifyJob& job) {
  if (p.pid < 0 && !Start(p)) return Failed("unavailable", "the verifier could not be started");
  std::vector<uint8_t> message(kHeader + job.replay.size());
  Put32(message.data(), uint32_t(job.replay.size()));
  Put32(message.data() + 4, uint32_t(job.claimedScore));
  Put32(message.data() + 8, uint32_t(job.boardDay));
  std::memcpy(message.data() + kHeader, job.replay.data(), job.replay.size());
  if (!WriteAll(p.toChild, message.data(), message.size())) {
    Stop(p);
    return Failed("unavailable", "the verifier stopped; try later");
  }

  const std::chrono::milliseconds cpuAtStart = CpuTime(p.pid);
  // The processor budget is what counts; the wall clock only guards against
  // a verifier that waits on something and never spends it.
  const auto wallLimit = std::chrono::steady_clock::now() + 4 * options_.cpuBudget + std::chrono::seconds(5);
  std::string line;
  for (;;) {
    pollfd fd{p.fromChild, POLLIN, 0};
    const int ready = poll(&fd, 1, 20);
    if (ready > 0) {
      char buffer[4096];
      const ssize_t n = read(p.fromChild, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        Stop(p);
        return Failed("unverifiable", "this replay could not be flown to its end");
      }
      line.append(buffer, size_t(n));
      if (const size_t end = line.find('\n'); end != std::string::npos) {
        nlohmann::json j = nlohmann::json::parse(line.substr(0, end), nullptr, false);
        if (!j.is_object()) {
          Stop(p);
          return Failed("unavailable", "the verifier answered nonsense; try later");
        }
        Verdict v;
        v.ok = j.value("ok", false);
        v.code = j.value("code", "");
        v.message = j.value("message", "");
        v.score = j.value("score", 0);
        v.frames = j.value("frames", 0u);
        return v;
      }
    } else if (ready < 0 && errno != EINTR) {
      Stop(p);
      return Failed("unavailable", "the verifier could not be read; try later");
    }
    if (CpuTime(p.pid) - cpuAtStart > options_.cpuBudget || std::chrono::steady_clock::now() > wallLimit) {
      Stop(p);
      return Failed("cpu_budget", "this replay took more processor time than a run may (" +
                                      std::to_string(options_.cpuBudget.count()) + " ms)");
    }
  }
}

int RunVerifier(uint32_t maxFrames) {
  // Nothing of the server's but the two pipes: its listening socket, say,
  // must close when the server does, not when its verifiers do.
  close_range(3, ~0u, 0);
  // Standard output carries the answers only: whatever else writes to it goes nowhere.
  const int answers = dup(1);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (answers < 0 || null < 0 || dup2(null, 1) < 0) return 1;
  engine::Log::SetEcho(false);
  std::string error;
  const std::optional<game::Config> config = game::LoadConfig(game::DefaultConfigPath(), error);
  if (!config) {
    std::fprintf(stderr, "skyfold-server: verifier: %s\n", error.c_str());
    return 2;
  }
  // Synthesised once and held for the verifier's life: while a clip of a name
  // lives, each replay's scene copies it instead of making it again, half the
  // cost of a short replay.
  const std::vector<engine::AudioClipRef> sounds = game::AllSounds();
  const CheckLimits limits{.maxFrames = maxFrames};
  std::vector<uint8_t> replay;
  for (;;) {
    uint8_t header[kHeader];
    if (!ReadAll(0, header, kHeader)) return 0;  // the server closed the pipe
    const uint32_t size = Get32(header);
    if (size > game::ReplayFile::kMaxBytes) return 1;
    replay.resize(size);
    if (!ReadAll(0, replay.data(), size)) return 0;
    const Verdict v = CheckReplay(replay, int32_t(Get32(header + 4)), int32_t(Get32(header + 8)), limits, *config);
    const std::string text = nlohmann::json{{"ok", v.ok},         {"code", v.code},
                                            {"message", v.message}, {"score", v.score},
                                            {"frames", v.frames}}
                                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                             "\n";
    if (!WriteAll(answers, reinterpret_cast<const uint8_t*>(text.data()), text.size())) return 0;
  }
}

}  // namespace server
