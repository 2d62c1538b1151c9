#pragma once
// Requests to a web server made in the background: natively on a thread of
// the transport's own, in the browser through fetch. The game starts a request
// and picks the answer up in a later frame; nothing here ever blocks the
// frame. engine/ declares it; platform/ implements it.

#include <cstdint>
#include <string>

namespace engine {

struct HttpRequest {
  std::string method;  // "GET" or "POST"
  std::string url;     // http:// or https://
  std::string body;    // sent as application/json when not empty
};

struct HttpResponse {
  int status = 0;               // the HTTP status; 0: no answer (offline, refused, timed out)
  std::string body;             // at most the transport's limit
  int retryAfterSeconds = -1;   // from Retry-After, -1 when absent
  std::string error;            // why there was no answer, for the log
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Starts a request; returns at once. Its answer comes from Poll with this id.
  virtual void Start(uint32_t id, HttpRequest request) = 0;
  // One finished request, if any. Main loop only; allocates nothing when none
  // has finished.
  virtual bool Poll(uint32_t& id, HttpResponse& response) = 0;
};

}  // namespace engine
