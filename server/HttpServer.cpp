#include "server/HttpServer.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace server {
namespace {

void Send(httplib::Response& res, const ApiResponse& r) {
  res.status = r.status;
  if (r.retryAfter > 0) res.set_header("Retry-After", std::to_string(r.retryAfter));
  res.set_content(r.body, "application/json");
}

std::optional<std::string> Param(const httplib::Request& req, const char* key) {
  if (!req.has_param(key)) return std::nullopt;
  return req.get_param_value(key);
}

}  // namespace

bool ServeHttp(Api& api, const HttpOptions& options, const std::function<void(int port)>& ready) {
  httplib::Server http;
  const int threads = options.threads;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
  http.set_payload_max_length(options.maxBody);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  http.set_keep_alive_max_count(1000);
  // An answer goes out in two writes (head, body): without this the second
  // waits for the client's delayed acknowledgement, some 40 ms.
  http.set_tcp_nodelay(true);
  const bool trustProxy = options.trustProxy;
  const auto address = [trustProxy](const httplib::Request& req) {
    if (trustProxy && req.has_header("X-Real-IP")) return req.get_header_value("X-Real-IP");
    return req.remote_addr;
  };

  // The browser build calls from another origin and sends no credentials.
  http.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    res.set_header("Access-Control-Allow-Origin", "*");
    res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.set_header("Access-Control-Max-Age", "86400");
    // Else a page's script cannot read how long a 429 or 503 asks it to wait.
    res.set_header("Access-Control-Expose-Headers", "Retry-After");
  });
  http.Options(R"(/.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  http.Get("/v1/health", [&](const httplib::Request&, httplib::Response& res) { Send(res, api.Health()); });
  http.Post("/v1/runs", [&](const httplib::Request& req, httplib::Response& res) {
    Send(res, api.PostRun(req.body, address(req)));
  });
  http.Get(R"(/v1/boards/([^/]{1,64}))", [&](const httplib::Request& req, httplib::Response& res) {
    Send(res, api.GetBoard(req.matches[1].str(), Param(req, "limit"), Param(req, "around"), address(req)));
  });
  // What the routes above did not answer: a JSON error, never httplib's page.
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    if (res.status == 413)
      Send(res, Api::Error(413, "too_large", "the request body is too large"));
    else if (res.status == 404)
      Send(res, Api::Error(404, "not_found", "no such resource"));
    else if (res.status == 405)
      Send(res, Api::Error(405, "bad_method", "this resource takes GET or POST"));
    else
      Send(res, Api::Error(res.status, "bad_request", "the request could not be read"));
  });
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    Send(res, Api::Error(500, "internal", "the server failed on this request"));
  });

  const int port = options.port == 0 ? http.bind_to_any_port(options.bind)
                                      : (http.bind_to_port(options.bind, options.port) ? options.port : -1);
  if (port <= 0) return false;
  // SIGINT and SIGTERM (blocked in every thread, see BlockStopSignals) are
  // taken here: the listener stops and the requests under way are answered.
  // A signal that comes before the listener runs is not lost: stop() is
  // asked again until listening has ended.
  std::atomic<bool> ended{false};
  std::thread watcher([&] {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    int sig = 0;
    sigwait(&stop, &sig);
    while (!ended) {
      http.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  ready(port);
  const bool ok = http.listen_after_bind();
  ended = true;
  kill(getpid(), SIGTERM);  // wakes the watcher when the listener ended by itself
  watcher.join();
  return ok;
}

void BlockStopSignals() {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
}

}  // namespace server
