#pragma once
// Token buckets by key ("player:ID", "address:IP"): each key may spend
// `burst` at once and earns `perMinute` back over a minute. Held in memory:
// behind a load balancer each process limits what reaches it, which bounds
// what one client costs the whole. The table of keys is bounded too.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
 public:
  RateLimiter(double perMinute, double burst, size_t maxKeys = 100000);
  // 0 when the key may go on now (and a token is spent), else the seconds to wait.
  int Take(const std::string& key);
  // For tests: another clock.
  void SetNow(std::chrono::steady_clock::time_point now) { fixedNow_ = now; }

 private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point at;
  };
  std::chrono::steady_clock::time_point Now() const;
  void Prune(std::chrono::steady_clock::time_point now);

  double perSecond_, burst_;
  size_t maxKeys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::chrono::steady_clock::time_point fixedNow_{};
};

}  // namespace server
