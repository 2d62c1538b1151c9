#pragma once
// The score server's requests, apart from HTTP: each takes what the request
// carried and returns the status and JSON body to answer with. Every refusal
// is {"error": CODE, "message": TEXT}. The HTTP layer (HttpServer) and the
// fuzz target call these alike.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/RateLimiter.h"
#include "server/Store.h"
#include "server/VerifierPool.h"

namespace server {

struct ApiOptions {
  size_t maxBody = 512u << 10;    // a whole request body, bytes
  size_t maxReplay = 256u << 10;  // a replay's bytes, decoded (a 20 s session is about 3 KB)
  double runsPerMinutePlayer = 10, runsPerMinuteAddress = 30;
  double readsPerSecondAddress = 20;
  std::function<int64_t()> nowMs;  // wall-clock UTC milliseconds; the system clock when empty
};

struct ApiResponse {
  int status = 200;
  std::string body;
  int retryAfter = 0;  // seconds, sent as Retry-After when not 0
};

class Api {
 public:
  static constexpr int kDefaultLimit = 10, kMaxLimit = 100;
  static constexpr int kAroundSpan = 5;  // entries shown above and below a player

  Api(Store& store, Verifier& verifier, ApiOptions options);

  ApiResponse PostRun(std::string_view body, const std::string& address);
  // limit and around as the query gave them (nullopt: absent).
  ApiResponse GetBoard(std::string_view name, const std::optional<std::string>& limit,
                       const std::optional<std::string>& around, const std::string& address);
  ApiResponse Health();

  static ApiResponse Error(int status, std::string_view code, std::string_view message, int retryAfter = 0);

 private:
  int64_t NowMs() const;

  Store& store_;
  Verifier& verifier_;
  ApiOptions options_;
  RateLimiter runsByPlayer_, runsByAddress_, readsByAddress_;
};

// The SHA-256 of bytes, lowercase hex.
std::string Sha256Hex(std::string_view bytes);

}  // namespace server
