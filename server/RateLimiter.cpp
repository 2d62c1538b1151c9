#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace server {

RateLimiter::RateLimiter(double perMinute, double burst, size_t maxKeys)
    : perSecond_(perMinute / 60.0), burst_(std::max(1.0, burst)), maxKeys_(maxKeys) {}

std::chrono::steady_clock::time_point RateLimiter::Now() const {
  return fixedNow_ != std::chrono::steady_clock::time_point{} ? fixedNow_ : std::chrono::steady_clock::now();
}

void RateLimiter::Prune(std::chrono::steady_clock::time_point now) {
  // A bucket full again is the same as no bucket.
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    const double seconds = std::chrono::duration<double>(now - it->second.at).count();
    if (it->second.tokens + seconds * perSecond_ >= burst_)
      it = buckets_.erase(it);
    else
      ++it;
  }
}

int RateLimiter::Take(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto now = Now();
  if (buckets_.size() >= maxKeys_) Prune(now);
  auto it = buckets_.find(key);
  if (it == buckets_.end()) {
    // Too many clients at once to tell apart: refuse new ones until some calm down.
    if (buckets_.size() >= maxKeys_) return 1;
    it = buckets_.emplace(key, Bucket{burst_, now}).first;
  }
  Bucket& b = it->second;
  const double seconds = std::chrono::duration<double>(now - b.at).count();
  b.tokens = std::min(burst_, b.tokens + seconds * perSecond_);
  b.at = now;
  if (b.tokens >= 1.0) {
    b.tokens -= 1.0;
    return 0;
  }
  if (perSecond_ <= 0) return 3600;
  return std::max(1, int(std::ceil((1.0 - b.tokens) / perSecond_)));
}

}  // namespace server
