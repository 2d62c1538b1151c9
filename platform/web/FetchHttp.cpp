/*
 * Carries requests through the browser's fetch and queues the answers for polling. Start hands the
 * strings to the script and returns without waiting; later skyfold_http_done builds a response and
 * gives it to the object in `current`, whose Finished appends it to done_. Poll takes answers off
 * in order of arrival, which need not be the order of the requests, so the id tells them apart.
 */
#include "platform/web/FetchHttp.h"

#include <emscripten.h>

// The answer is copied out at once; the page frees its buffers after the call.
extern "C" EMSCRIPTEN_KEEPALIVE void skyfold_http_done(uint32_t id, int status, const char* body,
                                                       int retryAfter, const char* error) {
  platform::FetchHttp* current = platform::FetchHttp::current;
  // An answer may come after the object is gone; it is dropped then.
  if (!current) return;
  engine::HttpResponse r;
  r.status = status;
  r.body = body ? body : "";
  r.retryAfterSeconds = retryAfter;
  r.error = error ? error : "";
  current->Finished(id, std::move(r));
}

EM_JS(void, skyfold_js_fetch, (uint32_t id, const char* method, const char* url, const char* body), {
  var init = {method: UTF8ToString(method), headers: {'Accept': 'application/json'},
              cache: 'no-store', credentials: 'omit', redirect: 'error'};
  var text = UTF8ToString(body);
  if (text.length > 0) {
    init.body = text;
    init.headers['Content-Type'] = 'application/json';
  }
  if (typeof AbortController !== 'undefined') {
    var abort = new AbortController();
    init.signal = abort.signal;
    // The signal covers reading the body too, so a slow answer ends as an error after 20 seconds.
    setTimeout(function() { abort.abort(); }, 20000);
  }
  function copy(s) {
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  }
  function done(status, answer, retryAfter, error) {
    var b = copy(answer), e = copy(error);
    try { _skyfold_http_done(id, status, b, retryAfter, e); } finally { _free(b); _free(e); }
  }
  var status = 0, retryAfter = -1;
  fetch(UTF8ToString(url), init).then(function(r) {
    // A 404 still arrives here with its status; status 0 means the fetch itself failed.
    status = r.status;
    var after = r.headers.get('Retry-After');
    // Only whole seconds count: "120" gives 120, while a date leaves -1.
    if (after !== null && /^[0-9]+$/.test(after)) retryAfter = parseInt(after, 10);
    return r.text();
  }).then(function(answer) { done(status, answer.slice(0, 1048576), retryAfter, ""); },
          function(err) { done(0, "", -1, String((err && err.message) || err)); });
});

namespace platform {

FetchHttp* FetchHttp::current = nullptr;

FetchHttp::FetchHttp() {
  current = this;
}

FetchHttp::~FetchHttp() {
  // A newer object may have taken `current` over, and must keep it.
  if (current == this) current = nullptr;
}

void FetchHttp::Start(uint32_t id, engine::HttpRequest request) {
  skyfold_js_fetch(id, request.method.c_str(), request.url.c_str(), request.body.c_str());
}

void FetchHttp::Finished(uint32_t id, engine::HttpResponse response) {
  done_.emplace_back(id, std::move(response));
}

bool FetchHttp::Poll(uint32_t& id, engine::HttpResponse& response) {
  if (done_.empty()) return false;
  id = done_.front().first;
  response = std::move(done_.front().second);
  done_.erase(done_.begin());
  return true;
}

}  // namespace platform
