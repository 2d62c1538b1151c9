#pragma once
// The debug log: plain lines and error lines. Kept in memory so tests and the
// console can read what was said, and echoed to stderr unless muted. Only the
// latest lines are kept (at least 2048; older ones are dropped in batches and
// their buffers reused), so an endless session neither grows nor allocates.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LogLine {
  bool error = false;
  std::string text;
};

class Log {
 public:
  static void Line(std::string_view text);
  static void Error(std::string_view text);

  // Lines since the last Take (oldest first); the console's `log` uses this.
  static std::vector<LogLine> Take();
  // Every line since the last Clear, for tests.
  static const std::vector<LogLine>& All();
  static void Clear();
  static void SetEcho(bool echo);
  static bool HasErrors();
};

}  // namespace engine
