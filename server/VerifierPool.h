#pragma once
// Verification on a pool of worker threads behind a bounded queue. Each
// worker drives a verifier process of its own (this binary with --verifier):
// the game's simulation keeps singletons and one shared random generator, so
// two replays cannot fly in one process at once, and a replay that crashes
// or spins takes down only its verifier, which is started again. A worker
// watches its verifier's processor time and kills it past the budget.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/Verdict.h"

namespace server {

struct VerifyJob {
  std::vector<uint8_t> replay;
  int32_t claimedScore = 0;
  int32_t boardDay = -1;
};

// Something that checks replays; the pool in the server, in-process in the fuzz target.
class Verifier {
 public:
  virtual ~Verifier() = default;
  // nullopt when the queue is full: the caller answers "try later".
  virtual std::optional<std::future<Verdict>> Submit(VerifyJob job) = 0;
};

struct VerifierPoolOptions {
  std::string executable;              // this binary
  std::vector<std::string> arguments;  // after argv[0]: --verifier and its limits
  int workers = 2;
  size_t queue = 64;                   // jobs waiting, beyond those being flown
  std::chrono::milliseconds cpuBudget{5000};
};

class VerifierPool final : public Verifier {
 public:
  explicit VerifierPool(VerifierPoolOptions options);
  ~VerifierPool() override;
  std::optional<std::future<Verdict>> Submit(VerifyJob job) override;

 private:
  struct Pending {
    VerifyJob job;
    std::promise<Verdict> done;
  };
  struct Process {
    int pid = -1;
    int toChild = -1;
    int fromChild = -1;
  };
  void Work();
  bool Start(Process& p);
  static void Stop(Process& p);
  Verdict Fly(Process& p, const VerifyJob& job);

  VerifierPoolOptions options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Pending> queue_;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

// The verifier process: reads jobs from standard input and answers each
// with one JSON line until its input closes. Returns the exit status.
int RunVerifier(uint32_t maxFrames);

}  // namespace server
