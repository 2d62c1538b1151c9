// Arbitrary requests to the score server's handlers (server/Api), on an
// in-memory SQLite board, with replays verified in this process. The first
// byte picks the request: a submission (the rest is its body) or a board
// read (the rest is "NAME\nLIMIT\nAROUND", a missing line an absent
// parameter). Every answer must be a JSON object, an error carrying a code
// and a message, with a status the API documents.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/config/Config.h"
#include "server/Api.h"
#include "server/ReplayCheck.h"

namespace {

void Check(bool ok, const char* what, const std::string& body) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_server_api: %s: %s\n", what, body.c_str());
  std::abort();
}

// One replay at a time, here: the fuzzer runs one input at a time.
class InProcess final : public server::Verifier {
 public:
  explicit InProcess(game::Config config) : config_(std::move(config)) {}
  std::optional<std::future<server::Verdict>> Submit(server::VerifyJob job) override {
    std::promise<server::Verdict> p;
    p.set_value(server::CheckReplay(job.replay, job.claimedScore, job.boardDay, {.maxFrames = 20000}, config_));
    return p.get_future();
  }

 private:
  game::Config config_;
};

struct Harness {
  std::unique_ptr<server::Store> store;
  std::unique_ptr<InProcess> verifier;
  std::unique_ptr<server::Api> api;
};

Harness& Get() {
  static Harness* h = [] {
    auto* out = new Harness;
    std::string error;
    auto config = game::LoadConfig(game::DefaultConfigPath(), error);
    if (!config) {
      std::fprintf(stderr, "fuzz_server_api: %s\n", error.c_str());
      std::abort();
    }
    // One connection: each SQLite connection to ":memory:" is a database of its own.
    out->store = server::OpenStore(":memory:", 1, error);
    if (!out->store) {
      std::fprintf(stderr, "fuzz_server_api: %s\n", error.c_str());
      std::abort();
    }
    out->verifier = std::make_unique<InProcess>(std::move(*config));
    server::ApiOptions options;
    options.nowMs = [] { return int64_t(1798934400000); };  // 2027-01-03, the day of the corpus
    options.runsPerMinutePlayer = options.runsPerMinuteAddress = 1e9;
    options.readsPerSecondAddress = 1e9;
    out->api = std::make_unique<server::Api>(*out->store, *out->verifier, options);
    return out;
  }();
  return *h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Harness& h = Get();
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  server::ApiResponse r;
  if (data[0] & 1) {
    r = h.api->PostRun(rest, "127.0.0.1");
  } else {
    std::optional<std::string> parts[3];
    size_t at = 0;
    for (auto& part : parts) {
      if (at > rest.size()) break;
      const size_t end = std::min(rest.find('\n', at), rest.size());
      part = rest.substr(at, end - at);
      at = end + 1;
    }
    r = h.api->GetBoard(parts[0].value_or(""), parts[1], parts[2], "127.0.0.1");
  }
  static const std::set<int> kStatuses = {200, 400, 413, 422, 429, 503};
  Check(kStatuses.count(r.status) == 1, "a status the API does not document", r.body);
  const nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
  Check(j.is_object(), "an answer that is not a JSON object", r.body);
  if (r.status != 200)
    Check(j.contains("error") && j["error"].is_string() && j.contains("message") && j["message"].is_string(),
          "an error without a code and a message", r.body);
  return 0;
}
