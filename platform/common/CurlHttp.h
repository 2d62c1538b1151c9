#pragma once
// Requests to a web server on a thread of their own, through libcurl: the
// main loop hands a request over and picks the answer up in a later frame.
// One request runs at a time, in the order they were started; each has a
// connect timeout and an overall one, so a server that never answers only
// delays the requests behind it. Closing aborts the request under way.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Http.h"

namespace platform {

class CurlHttp final : public engine::HttpTransport {
 public:
  static constexpr size_t kMaxBody = size_t(1) << 20;  // an answer larger than this is cut off
  static constexpr long kConnectTimeoutMs = 5000;
  static constexpr long kTimeoutMs = 20000;

  CurlHttp();
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  void Start(uint32_t id, engine::HttpRequest request) override;
  bool Poll(uint32_t& id, engine::HttpResponse& response) override;

 private:
  void Run();
  engine::HttpResponse Perform(const engine::HttpRequest& request);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<uint32_t, engine::HttpRequest>> pending_;
  std::vector<std::pair<uint32_t, engine::HttpResponse>> done_;
  bool stop_ = false;
  std::atomic<bool> abort_{false};  // read by the transfer's progress callback
  std::thread worker_;
};

}  // namespace platform
