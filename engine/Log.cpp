#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct State {
  std::vector<LogLine> all;
  size_t taken = 0;
  bool echo = true;
};
State& S() {
  static State s;
  return s;
}
void Add(bool error, std::string_view text) {
  auto& s = S();
  s.all.push_back({error, std::string(text)});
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
void Log::Clear() {
  S().all.clear();
  S().taken = 0;
}
void Log::SetEcho(bool echo) { S().echo = echo; }
bool Log::HasErrors() {
  for (const auto& l : S().all)
    if (l.error) return true;
  return false;
}

}  // namespace engine
