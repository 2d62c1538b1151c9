#pragma once
// Requests to a web server from the browser: each goes out through the
// page's fetch (no cookies, no cache) and its answer comes back through a
// callback the browser calls between frames, which Poll hands to the game.
// The server must answer the page's origin with CORS headers.

#include <string>
#include <utility>
#include <vector>

#include "engine/Http.h"

namespace platform {

class FetchHttp final : public engine::HttpTransport {
 public:
  FetchHttp();
  ~FetchHttp() override;
  void Start(uint32_t id, engine::HttpRequest request) override;
  bool Poll(uint32_t& id, engine::HttpResponse& response) override;

  // From the browser's callback.
  void Finished(uint32_t id, engine::HttpResponse response);
  static FetchHttp* current;  // the page has one

 private:
  std::vector<std::pair<uint32_t, engine::HttpResponse>> done_;
};

}  // namespace platform
