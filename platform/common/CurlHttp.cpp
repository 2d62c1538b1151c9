/*
 * Runs HTTP requests one at a time on a worker thread of its own, through libcurl. Start queues a
 * request under an id, Run takes the oldest and performs it, and Poll hands back finished
 * responses in the same order. The mutex guards both queues and stop_, while the atomic abort_
 * lets the destructor break into a running transfer.
 */
#include "platform/common/CurlHttp.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>

#include <curl/curl.h>

namespace platform {

namespace {

// State of one transfer, handed to the curl callbacks as their user pointer. A retryAfter of -1
// means no advice came; `stop` must be set, as OnProgress reads it unchecked.
struct Transfer {
  std::string body;
  int retryAfter = -1;
  const std::atomic<bool>* stop = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Taking fewer bytes than offered makes curl fail the transfer, so an oversized reply ends as an
  // error, not as a cut body.
  if (t->body.size() + n > CurlHttp::kMaxBody) return 0;  // aborts the transfer
  t->body.append(data, n);
  return n;
}

// The data has no terminating zero, hence the copy for strtol. "Retry-After: 120" gives 120; the
// name matches in any case.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string line(data, n);
  static constexpr char kName[] = "retry-after:";
  if (line.size() > sizeof kName - 1) {
    bool match = true;
    for (size_t i = 0; i + 1 < sizeof kName && match; ++i)
      match = char(std::tolower(static_cast<unsigned char>(line[i]))) == kName[i];
    if (match) {
      // Only the seconds form; a date is taken as "no advice".
      const char* p = line.c_str() + sizeof kName - 1;
      char* end = nullptr;
      const long v = std::strtol(p, &end, 10);
      if (end != p && v >= 0 && v < 86400) t->retryAfter = int(v);
    }
  }
  return n;
}

// A non-zero result makes curl abort, so the destructor need not sit out the timeout.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

}  // namespace

CurlHttp::CurlHttp() {
  // Not thread-safe, so on the thread that makes the transport, before its own.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
  worker_ = std::thread([this] { Run(); });
}

CurlHttp::~CurlHttp() {
  abort_ = true;
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void CurlHttp::Start(uint32_t id, engine::HttpRequest request) {
  {
    std::lock_guard lock(mutex_);
    pending_.emplace_back(id, std::move(request));
  }
  wake_.notify_one();
}

// Never waits for the network; with nothing finished, both arguments stay untouched.
bool CurlHttp::Poll(uint32_t& id, engine::HttpResponse& response) {
  std::lock_guard lock(mutex_);
  if (done_.empty()) return false;
  id = done_.front().first;
  response = std::move(done_.front().second);
  done_.erase(done_.begin());
  return true;
}

void CurlHttp::Run() {
  while (true) {
    std::pair<uint32_t, engine::HttpRequest> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
      // Tested before the queue, so requests still waiting at shutdown are dropped.
      if (stop_) return;
      job = std::move(pending_.front());
      pending_.pop_front();
    }
    // Performed without the lock, so Start and Poll are not held up by a slow server.
    engine::HttpResponse response = Perform(job.second);
    std::lock_guard lock(mutex_);
    if (stop_) return;
    done_.emplace_back(job.first, std::move(response));
  }
}

engine::HttpResponse CurlHttp::Perform(const engine::HttpRequest& request) {
  engine::HttpResponse out;
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.error = "the HTTP library could not start";
    return out;
  }
  Transfer t;
  t.stop = &abort_;  // the destructor ends a transfer under way
  curl_slist* headers = nullptr;
  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Only the web: no file://, no other protocol, also after a redirect.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for timeouts, which would be unsafe off the main thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "skyfold");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  // Curl calls the progress function only with this switched off.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  if (request.method == "POST") {
    headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // Curl keeps this pointer without copying, so the request must live until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  headers = curl_slist_append(headers, "Accept: application/json");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  const CURLcode code = curl_easy_perform(curl);
  // Means only that an exchange took place: a 404 or 500 also lands here, with its status and
  // body.
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    out.status = int(status);
    out.body = std::move(t.body);
    out.retryAfterSeconds = t.retryAfter;
  } else {
    // The buffer may stay empty on failure, so curl's general text for the code stands in.
    out.error = error[0] ? error : curl_easy_strerror(code);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return out;
}

}  // namespace platform
