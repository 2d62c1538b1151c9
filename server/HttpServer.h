#pragma once
// The API over HTTP/1.1: routes, CORS for the browser build, JSON for every
// answer the server itself makes (a route that does not exist, a body over
// the limit), and the client's address (from the fronting proxy's
// X-Real-IP only when the server is told to trust it).

#include <functional>
#include <string>

#include "server/Api.h"

namespace server {

struct HttpOptions {
  std::string bind = "127.0.0.1";
  int port = 8090;  // 0: any free port
  int threads = 32;
  bool trustProxy = false;
  size_t maxBody = 512u << 10;
};

// Blocks SIGINT and SIGTERM in the calling thread and every thread it makes
// after: call it first, before any thread starts, so ServeHttp takes them.
void BlockStopSignals();

// Listens until stopped by SIGINT or SIGTERM. `ready` is called with the port once
// listening. Returns false when the address cannot be bound.
bool ServeHttp(Api& api, const HttpOptions& options, const std::function<void(int port)>& ready);

}  // namespace server
