#pragma once
// A transport for tests of the score client's own logic: what was started,
// answered by the test in its own time.

#include <deque>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/Http.h"

namespace support {

// What the client keeps, when it tries again and what it gives up on are
// tested with this; the real HTTP against the real server is in
// tests/e2e/online.sh.
class ScriptedHttp final : public engine::HttpTransport {
 public:
  struct Started {
    uint32_t id;
    engine::HttpRequest request;
  };
  std::deque<Started> started;
  std::deque<std::pair<uint32_t, engine::HttpResponse>> answers;

  void Start(uint32_t id, engine::HttpRequest request) override {
    started.push_back({id, std::move(request)});
  }
  bool Poll(uint32_t& id, engine::HttpResponse& response) override {
    if (answers.empty()) return false;
    id = answers.front().first;
    response = answers.front().second;
    answers.pop_front();
    return true;
  }
  // Answers the oldest request still open.
  engine::HttpRequest Answer(int status, std::string body = "{}", int retryAfter = -1) {
    EXPECT_FALSE(started.empty());
    Started s = started.front();
    started.pop_front();
    engine::HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    r.retryAfterSeconds = retryAfter;
    if (status == 0) r.error = "Couldn't connect to server";
    answers.emplace_back(s.id, r);
    return s.request;
  }
};

}  // namespace support
