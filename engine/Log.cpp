#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {

// A session in the window never reads its log, and some lines come with
// every obstacle touched, so the log keeps only the latest lines and reuses
// the text buffers of the ones it drops: a steady frame that logs allocates
// nothing once the buffers are warm.
constexpr size_t kKept = 2048;          // lines kept after a trim
constexpr size_t kTrimAt = 2 * kKept;   // a trim happens at this many
constexpr size_t kSpareBuffers = 256;   // made up front, so logging starts warm
constexpr size_t kSpareCapacity = 96;   // bytes each; longer lines grow theirs once

struct State {
  std::vector<LogLine> all;
  std::vector<std::string> spare;
  size_t taken = 0;
  bool echo = true;
  State() {
    all.reserve(kTrimAt);
    spare.reserve(kTrimAt);
    for (size_t i = 0; i < kSpareBuffers; ++i) {
      spare.emplace_back();
      spare.back().reserve(kSpareCapacity);
    }
  }
  void Recycle(size_t count) {
    for (size_t i = 0; i < count; ++i) {
      all[i].text.clear();
      spare.push_back(std::move(all[i].text));
    }
    all.erase(all.begin(), all.begin() + long(count));
    taken = taken > count ? taken - count : 0;
  }
};
State& S() {
  static State s;
  return s;
}
void Add(bool error, std::string_view text) {
  auto& s = S();
  if (s.all.size() >= kTrimAt) s.Recycle(s.all.size() - kKept);
  LogLine line{error, {}};
  if (!s.spare.empty()) {
    line.text = std::move(s.spare.back());
    s.spare.pop_back();
  }
  line.text.assign(text);
  s.all.push_back(std::move(line));
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", error ? "error: " : "", int(text.size()), text.data());
}
}  // namespace

void Log::Line(std::string_view text) { Add(false, text); }
void Log::Error(std::string_view text) { Add(true, text); }

std::vector<LogLine> Log::Take() {
  auto& s = S();
  std::vector<LogLine> out(s.all.begin() + long(s.taken), s.all.end());
  s.taken = s.all.size();
  return out;
}
const std::vector<LogLine>& Log::All() { return S().all; }
void Log::Clear() { S().Recycle(S().all.size()); }
void Log::SetEcho(bool echo) { S().echo = echo; }
bool Log::HasErrors() {
  for (const auto& l : S().all)
    if (l.error) return true;
  return false;
}

}  // namespace engine
